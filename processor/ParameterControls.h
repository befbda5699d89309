#pragma once

// Every class of parameter object, for the processor that owns them.
#include "Ctrl.h"
#include "CtrlDX.h"
#include "CtrlValues.h"
#include "CtrlX.h"
#include "GlobalControls.h"
#include "OperatorControls.h"
