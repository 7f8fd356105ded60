// The names of the story's flags and items.
#pragma once

namespace kiri {}  // namespace kiri
