#pragma once
#include "game/toolkit/UGUICtrl_FreeScrollChild.h"
