#pragma once

#include "processor/VantuAudioProcessor.h"

#include <memory>
