#include "ProcessorTestSupport.h"
