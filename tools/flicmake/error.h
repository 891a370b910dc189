// flicmake reports its failures as the writing tools' one kind of error.
#pragma once

#include "tools/outputs/error.h"

namespace flicmake {

using Error = outputs::Error;

}  // namespace flicmake
