#pragma once
// The name proposed for a copy of a configuration: the source's name with the next free
// number, "Lobby (2)", then "Lobby (3)" when that is taken. A copy of "Lobby (2)" is numbered
// from "Lobby", so copies of copies do not grow "(2) (2)".
#include <string>
#include <string_view>

#include "calc/camera_configs.h"

std::string ProposeCopyName(const CameraConfigs& configs, std::string_view source);
