#pragma once

// Display texts of the extended parameters: the value text of every row (chosen by the row's
// format id), the name tables behind them, the labels of the analog and filter pages and the
// arpeggiator's step lengths. Message thread (editor, host parameter texts), except
// getArpRateMs, which the audio thread calls too.

// Writes the text of value for row index into buffer with snprintf's rules (at most
// bufferSize - 1 characters and a terminating zero; a longer text is cut). An index outside
// 0..158 gives the operator-wave name of value. Nothing is written for a null buffer or a
// size below 1.
void formatExtendedParameterValue (int index, int value, char* buffer, int bufferSize);

// "Off", "LP 24" .. "HP 24" for 0..6; "?" otherwise.
const char* getFilterTypeName (int type) noexcept;

// "Saw" .. "X-Mod" for 0..5; "?" otherwise.
const char* getAnalogWaveName (int wave) noexcept;

// The label of the "Analog Color" control for analog wave 0..5; "Color" otherwise.
const char* getAnalogColorName (int wave) noexcept;

// The label of the "Analog Ctrl 2" control for analog wave 0..5; "Ctrl 2" otherwise.
const char* getAnalogCtrl2Name (int wave) noexcept;

// Length of one arpeggiator step in milliseconds at 60 beats per minute for rate 0..9;
// 250 otherwise.
int getArpRateMs (int rate) noexcept;
