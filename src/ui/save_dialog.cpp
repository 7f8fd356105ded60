#include "ui/save_dialog.h"

namespace kiri {

TSaveD::TSaveD(TApplication& application) : TForm(application, "SaveD") {
    setCaption("SAVE&LOAD");
    setClientSize(421, 122);
}

}  // namespace kiri
