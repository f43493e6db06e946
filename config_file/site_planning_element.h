#pragma once
// The optional SitePlanning element of a configuration file: the disk inputs of the plan.
#include "calc/site_planning.h"
#include "config_file/xml_wrappers.h"

// The disk inputs under root: the defaults when the element is absent, the default of a leaf
// when that leaf is absent, every value clamped into its range and an unknown level read as
// the default level.
SitePlanning ReadSitePlanning(const CXmlNodeWrapper& root);
