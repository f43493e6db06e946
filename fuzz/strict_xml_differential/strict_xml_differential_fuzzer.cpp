// Any bytes through the load's verdict on well-formedness (the strict checks, then pugixml's
// parse) and through libxml2's, a parser that checks XML 1.0 to the letter: the two must
// agree, apart from what the load refuses on purpose (a document type declaration, a
// declared encoding other than UTF-8). Namespaces are not checked by either: libxml2 reports
// their errors apart from well-formedness. The strict checks in parts must give the fault of
// the strict checks in one pass.
#include <libxml/parser.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "config_file/strict_xml.h"

namespace {

bool LoadParses(std::string_view document) {
  // The options of the load; they do not change what is well-formed, but keep it the same.
  constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
  pugi::xml_document parsed;
  return static_cast<bool>(
      parsed.load_buffer(document.data(), document.size(), kOptions, pugi::encoding_utf8));
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Every byte read as UTF-8, as the load reads it; limits of libxml2's own (names of 50,000
// bytes, nesting deeper than 256) lifted, since they are not rules of XML.
bool Libxml2Parses(std::string_view document) {
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC |
                           XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  const std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(
      document.data(), static_cast<int>(document.size()), nullptr, "UTF-8", kOptions));
  return doc != nullptr;
}

bool RefusedOnPurpose(const StrictXmlFault& fault) {
  return fault.description == "document type declaration" ||
         fault.description == "encoding other than UTF-8";
}

// libxml2 takes a NUL byte after the root element for the end of the document; XML allows no
// NUL anywhere.
bool Libxml2StopsAtNul(std::string_view document, const std::optional<StrictXmlFault>& fault) {
  return fault && fault->offset < document.size() && document[fault->offset] == '\0';
}

// libxml2 reads a version of "1." without digits, which XML's grammar does not allow (the
// load refuses it, as a version it does not know).
bool Libxml2ReadsVersionWithoutDigits(std::string_view document,
                                      const std::optional<StrictXmlFault>& fault) {
  if (!fault || fault->description != "unsupported XML version") return false;
  const std::string_view value = document.substr(std::min(fault->offset, document.size()));
  return value.starts_with("\"1.\"") || value.starts_with("'1.'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
  if (size > 1u << 20) return 0;
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  const auto fault = FindStrictXmlFault(document);
  // A large document is read in parts at once; the verdict must be that of one pass.
  const auto inParts = FindStrictXmlFaultInParts(document, 3);
  if (inParts.has_value() != fault.has_value() ||
      (fault && (inParts->offset != fault->offset || inParts->description != fault->description))) {
    std::fprintf(stderr, "in parts: %s, in one pass: %s\n",
                 inParts ? inParts->description.c_str() : "no fault",
                 fault ? fault->description.c_str() : "no fault");
    std::abort();
  }
  if (fault && RefusedOnPurpose(*fault)) return 0;
  const bool ours = !fault && LoadParses(document);
  const bool reference = Libxml2Parses(document);
  const bool libxml2Lenient =
      reference && (Libxml2StopsAtNul(document, fault) ||
                    Libxml2ReadsVersionWithoutDigits(document, fault));
  if (ours != reference && !libxml2Lenient) {
    std::fprintf(stderr, "load %s, libxml2 %s", ours ? "accepts" : "refuses",
                 reference ? "accepts" : "refuses");
    if (fault) std::fprintf(stderr, " (%s at byte %zu)", fault->description.c_str(), fault->offset);
    std::fprintf(stderr, "\n");
    std::abort();
  }
  return 0;
}
