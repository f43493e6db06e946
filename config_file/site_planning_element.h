#pragma once
// The optional SitePlanning element of a configuration file: the disk inputs of the plan.
#include "calc/plan_validation.h"
#include "calc/site_planning.h"
#include "config_file/xml_wrappers.h"

// The disk inputs under root: the defaults when the element is absent, the default of a leaf
// when that leaf is absent, a negative count as 0 and an unknown level as the default level.
// Values are as the file holds them, so that those outside their ranges can be listed: bring
// them into range with ClampedSitePlanning before use. written, when given, receives the texts
// of the leaves read, as the file held them (for PlanValueProblems).
SitePlanning ReadSitePlanning(const CXmlNodeWrapper& root, WrittenPlan* written = nullptr);
