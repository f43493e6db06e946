#include "reportwriter/document_font.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "reportwriter/composite_glyphs.h"
#include "reportwriter/font_cut.h"
#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {

enum class FontFileKind { NotTrueType, Single, Collection };

// By the file's first four bytes. libharu trusts a font file's tables, so only fonts found
// installed are named here; this check turns away other files and fonts with CFF outlines
// ("OTTO"), which libharu cannot draw.
FontFileKind KindOfFontFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<char, 4> tag{};
  if (!file.read(tag.data(), tag.size())) return FontFileKind::NotTrueType;
  const auto is = [&tag](const char* expected) {
    return std::memcmp(tag.data(), expected, tag.size()) == 0;
  };
  if (is("ttcf")) return FontFileKind::Collection;
  if (is("\0\1\0\0") || is("true")) return FontFileKind::Single;
  return FontFileKind::NotTrueType;
}

HPDF_Font FontNamed(HPDF_Doc doc, const char* name) {
  return name != nullptr ? HPDF_GetFont(doc, name, "UTF-8") : nullptr;
}

// The whole TrueType font; libharu embeds the glyphs used and no others.
HPDF_Font LoadWholeFont(HPDF_Doc doc, const UnicodeFontFile& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file.path, error)) return nullptr;
  const FontFileKind kind = KindOfFontFile(file.path);
  if (kind == FontFileKind::NotTrueType) return nullptr;
  return FontNamed(doc, kind == FontFileKind::Collection
                            ? HPDF_LoadTTFontFromFile2(doc, file.path.c_str(),
                                                       static_cast<HPDF_UINT>(file.faceIndex),
                                                       HPDF_TRUE)
                            : HPDF_LoadTTFontFromFile(doc, file.path.c_str(), HPDF_TRUE));
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// libharu reads fonts from files only. The cut font goes to a temporary file of its own, which
// is removed as soon as libharu has read it: libharu keeps the file open to copy the glyphs
// from when the document is saved.
HPDF_Font LoadFontBytes(HPDF_Doc doc, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return nullptr;
  std::string path = (folder / "report-font-XXXXXX").string();
  const int fd = mkstemp(path.data());
  if (fd < 0) return nullptr;
  const bool written = WriteAll(fd, bytes);
  const bool closed = close(fd) == 0;
  HPDF_Font font = nullptr;
  if (written && closed) font = FontNamed(doc, HPDF_LoadTTFontFromFile(doc, path.c_str(), HPDF_TRUE));
  unlink(path.c_str());
  return font;
}

// The characters of the cut: those named, and those the writer draws itself.
std::u32string CutCharacters(const std::u32string& named) {
  std::u32string characters = named;
  for (char32_t c = 0x20; c < 0x7F; ++c) characters.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) characters.push_back(c);
  characters += U"\u2026\uFFFD";
  return characters;
}

}  // namespace

bool PrepareForUnicodeFonts(HPDF_Doc doc) {
  // libharu keeps every table of a font but the glyphs whole. The font program is compressed;
  // the pages stay as they are.
  return HPDF_UseUTFEncodings(doc) == HPDF_OK &&
         HPDF_SetCompressionMode(doc, HPDF_COMP_METADATA) == HPDF_OK;
}

std::unique_ptr<DocumentFont> DocumentFont::Load(HPDF_Doc doc, const UnicodeFontFile& file) {
  if (file.faceIndex < 0) return nullptr;
  if (!file.characters.empty() && KindOfFontFile(file.path) != FontFileKind::NotTrueType) {
    std::u32string characters = CutCharacters(file.characters);
    std::vector<std::uint8_t> cut = CutFont(file, characters);
    HPDF_Font font = cut.empty() ? nullptr : LoadFontBytes(doc, cut);
    if (font != nullptr) {
      GiveUpFontName(font);
      return std::unique_ptr<DocumentFont>(
          new DocumentFont(doc, file, font, std::move(cut), std::move(characters)));
    }
    HPDF_ResetError(doc);
  }
  HPDF_Font whole = LoadWholeFont(doc, file);
  if (whole == nullptr) return nullptr;
  return std::unique_ptr<DocumentFont>(new DocumentFont(doc, file, whole, {}, {}));
}

DocumentFont::DocumentFont(HPDF_Doc doc, UnicodeFontFile file, HPDF_Font font,
                           std::vector<std::uint8_t> cut, std::u32string cutCharacters)
    : doc_(doc),
      file_(std::move(file)),
      font_(font),
      cutBytes_(std::move(cut)) {
  file_.characters.clear();  // the cut is made; the whole font needs only the file
  (cutBytes_.empty() ? wholeFont_ : cutFont_) = font;
  if (cutFont_ != nullptr) {
    inCut_.assign(0x10000, false);
    for (const char32_t c : cutCharacters) {
      if (c < inCut_.size()) inCut_[c] = true;
    }
  }
  measures_.push_back(std::make_unique<UnicodeMeasure>(font));
}

void DocumentFont::Cover(std::string_view text) {
  if (cutFont_ == nullptr || triedWholeFont_) return;
  for (std::size_t at = 0; at < text.size();) {
    // Every ASCII character is in the cut; control characters (line feeds) are laid out,
    // never drawn.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Character c = Utf8CharacterAt(text, at);
    at += c.length;
    if (c.code >= inCut_.size() || !inCut_[c.code]) {
      MoveToWholeFont();
      return;
    }
  }
}

void DocumentFont::MoveToWholeFont() {
  triedWholeFont_ = true;
  HPDF_Font whole = LoadWholeFont(doc_, file_);
  if (whole == nullptr) {
    // The texts stay in the cut font, with blanks where it has no glyph.
    HPDF_ResetError(doc_);
    return;
  }
  wholeFont_ = whole;
  font_ = whole;
  measures_.push_back(std::make_unique<UnicodeMeasure>(whole));
}

void DocumentFont::EmbedComponents() const {
  if (cutFont_ != nullptr) EmbedGlyphComponents(cutFont_, cutBytes_);
  if (wholeFont_ != nullptr) EmbedGlyphComponents(wholeFont_, file_);
}

}  // namespace report_writer
