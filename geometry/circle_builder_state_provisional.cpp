// PROVISIONAL: see circle_builder_state.h.
#include "geometry/circle_builder_state.h"

XjCirComBlock XJCIR_COM;
