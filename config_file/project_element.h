#pragma once
// The optional Project element of a configuration file: who the plan is for and by whom it was
// made.
#include <string>
#include <string_view>

#include "calc/project_details.h"
#include "config_file/xml_wrappers.h"

// The details under root: empty when the element or a leaf is absent.
ProjectDetails ReadProjectDetails(const CXmlNodeWrapper& root);

// A detail as the content of its leaf: markup characters escaped and line breaks written as
// character references, so that the element keeps one line per leaf. Control characters that
// XML cannot hold are left out.
std::string ProjectLeafContent(std::string_view text);
