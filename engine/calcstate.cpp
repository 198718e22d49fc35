#include "engine/calcstate.h"

namespace vantle {

TCalcState CalcState;

} // namespace vantle
