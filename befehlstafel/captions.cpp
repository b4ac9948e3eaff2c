#include "captions.h"

#include "Unit1.h"

namespace Beschriftung {

void setzen(TFormBefehlstafel &, std::string_view) {}

} // namespace Beschriftung
