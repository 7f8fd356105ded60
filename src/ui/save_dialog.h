// TSaveD: the slot dialog for saving and loading, a small window of its own beside
// the main window. It is created at start and shown when a slot operation begins.
#pragma once

#include "platform/form.h"

namespace kiri {

class TSaveD : public TForm {
public:
    explicit TSaveD(TApplication& application);
};

}  // namespace kiri
