// Colours of the host GUI, 0x00RRGGBB.
#pragma once

#include "TeskTypes.h"

// Compile-time constants with no state behind them; code that uses one has to be rebuilt to pick
// up a changed value.
constexpr u32 cRGB_BlackColor = 0x000000;
constexpr u32 cRGB_WhiteColor = 0xFFFFFF;
// The numbered greys run backwards: a higher number is darker, from 0xF8 per channel at 0 down to
// 0x40 at 7.
constexpr u32 cRGB_Gray7Color = 0x404040;
constexpr u32 cRGB_Gray6Color = 0x606060;
constexpr u32 cRGB_GrayMidtoneColor = 0x7F7F7F;
constexpr u32 cRGB_Gray5Color = 0x808080;
constexpr u32 cRGB_Gray4Color = 0xA0A0A0;
constexpr u32 cRGB_Gray3Color = 0xC0C0C0;
constexpr u32 cRGB_Gray2Color = 0xDEDEDE;
constexpr u32 cRGB_Gray1Color = 0xF0F0F0;
constexpr u32 cRGB_Gray0Color = 0xF8F8F8;
constexpr u32 cRGB_LightBlueColor = 0x859FD5;
constexpr u32 cRGB_ColorYundLightBlue = 0x9696C8;
constexpr u32 cRGB_YundLightBlueColor2 = 0x40C0FF;
constexpr u32 cRGB_MediumBlueColor = 0xF0A663;
constexpr u32 cRGB_DarkBlueColor = 0x6464C8;
constexpr u32 cRGB_YundDrkBlueColor = 0x2060FF;
// Same value as cRGB_DarkBlueColor, so a comparison cannot tell the two apart.
constexpr u32 cRGB_BlueColor = 0x6464C8;
constexpr u32 cRGB_SolidBlueColor = 0x0000FF;
constexpr u32 cRGB_GreenColor = 0x13A00D;
constexpr u32 cRGB_YundGreenColor = 0x60C060;
constexpr u32 cRGB_GreenBriteColor = 0x0FE80D;
constexpr u32 cRGB_GreenPaleColor = 0x98FB98;
constexpr u32 cRGB_RedColor = 0xFC0E0E;
constexpr u32 cRGB_Aqua = 0x7FFFD4;
constexpr u32 cRGB_AquaPrime = 0x00FFFF;
constexpr u32 cRGB_Turquoise = 0x40D0E0;
// Equal to cRGB_AquaPrime.
constexpr u32 cRGB_Cyan = 0x00FFFF;
constexpr u32 cRGB_Yellow = 0xFFFF00;
