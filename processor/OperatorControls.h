#pragma once

#include "Ctrl.h"

#include <memory>

// The 22 parameter objects of one DX operator, in host order. Members go in the reverse of
// this order when the record is destroyed.
struct OperatorControls
{
    std::unique_ptr<Ctrl> egRate[4];
    std::unique_ptr<Ctrl> egLevel[4];
    std::unique_ptr<Ctrl> outputLevel;
    std::unique_ptr<Ctrl> mode;
    std::unique_ptr<Ctrl> coarse;
    std::unique_ptr<Ctrl> fine;
    std::unique_ptr<Ctrl> detune;
    std::unique_ptr<Ctrl> breakPoint;
    std::unique_ptr<Ctrl> leftDepth;
    std::unique_ptr<Ctrl> rightDepth;
    std::unique_ptr<Ctrl> leftCurve;
    std::unique_ptr<Ctrl> rightCurve;
    std::unique_ptr<Ctrl> rateScaling;
    std::unique_ptr<Ctrl> ampModSensitivity;
    std::unique_ptr<Ctrl> keyVelocity;
    std::unique_ptr<Ctrl> operatorSwitch;
};
