/*
 * Wraps one libharu document from creation to saving, mapping each text to a font on the way.
 * Create loads the fonts and the first page before the object exists, so pages_ is never empty
 * afterwards. Drawable prepares a text and asks TextFor for its font; rows then call EnsureRoom,
 * which leaves cursorY_ alone or starts a page through NewPage. SaveTo runs on SaveThrough, which
 * composes the whole document in memory and hands it out in blocks.
 */
#include "reportwriter/pdf_document.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "file_io/file_replacement.h"
#include "reportwriter/result_code.h"
#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {
constexpr const char* kProducer = "Quarnel PDF Creator Library V1";
constexpr std::size_t kPageListStep = 50;
constexpr std::size_t kCopyBlockBytes = 1 << 16;

// A4 keeps libharu's default media box untouched, so such documents stay as they were.
HPDF_Page AddSizedPage(HPDF_Doc doc, PageSize pageSize) {
  // A null result stands for either failure, adding the page or resizing it; callers reset
  // libharu's error state if they go on using the document.
  HPDF_Page page = HPDF_AddPage(doc);
  if (page != nullptr && pageSize == PageSize::UsLetter &&
      HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT) != HPDF_OK) {
    return nullptr;
  }
  return page;
}

}  // namespace

std::unique_ptr<PdfDocument> PdfDocument::Create(PageSize pageSize,
                                                 const UnicodeFonts& unicodeFonts) {
  // No error handler is installed, so libharu failures show up only in return values and must be
  // tested here. The handle frees the document on every early return.
  DocHandle doc(HPDF_New(nullptr, nullptr));
  if (!doc) {
    return nullptr;
  }
  HPDF_SetInfoAttr(doc.get(), HPDF_INFO_PRODUCER, kProducer);
  std::vector<std::unique_ptr<DocumentFont>> unicode;
  if (!unicodeFonts.files.empty() && !PrepareForUnicodeFonts(doc.get())) return nullptr;
  for (const UnicodeFontFile& file : unicodeFonts.files) {
    unicode.push_back(DocumentFont::Load(doc.get(), file));
    if (!unicode.back()) return nullptr;
  }
  // WinAnsiEncoding rather than the standard encoding: accented Windows-1252 letters
  // would print as other glyphs otherwise.
  HPDF_Font font = !unicode.empty() ? unicode.front()->Font()
                                    : HPDF_GetFont(doc.get(), "Helvetica", "WinAnsiEncoding");
  HPDF_Page firstPage = font != nullptr ? AddSizedPage(doc.get(), pageSize) : nullptr;
  if (font == nullptr || firstPage == nullptr) {
    return nullptr;
  }
  return std::make_unique<PdfDocument>(std::move(doc), font, std::move(unicode),
                                       unicodeFonts.leaveOutMissing, unicodeFonts.runs, firstPage,
                                       pageSize);
}

PdfDocument::PdfDocument(DocHandle doc, HPDF_Font font,
                         std::vector<std::unique_ptr<DocumentFont>> unicode, bool leaveOutMissing,
                         bool runs, HPDF_Page firstPage, PageSize pageSize)
    : doc_(std::move(doc)),
      font_(font),
      unicode_(std::move(unicode)),
      leaveOutMissing_(leaveOutMissing),
      pageSize_(pageSize) {
  // One font shows every text it is given.
  if (runs && unicode_.size() > 1) runs_.emplace(unicode_);
  // This must read the member: the unicode parameter was already moved from in the initializer
  // list.
  pages_.reserve(kPageListStep);
  pages_.push_back(firstPage);
  const HPDF_Box box = HPDF_Page_GetMediaBox(firstPage);
  width_ = box.right;
  height_ = box.top;
  // The cast drops the fraction: a Letter page of 792 points starts at 692, libharu's default
  // height of 841.89 at 741.
  cursorY_ = static_cast<Points>(height_ - layout::kFirstPageStartFromTop);
}

namespace {

// Line feeds and the other control characters are laid out, never drawn.
bool IsDrawn(char32_t c) { return c >= 0x20 && c != 0x7F; }

template <class Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  // A decoded length must be at least 1, or the loop would not advance. Bytes below 0x80 skip the
  // decoder.
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const Utf8Character c = byte < 0x80 ? Utf8Character{byte, 1} : Utf8CharacterAt(text, at);
    visit(c, at);
    at += c.length;
  }
}

}  // namespace

// Fonts are tried in order and the first that shows every drawn character wins at once. Control
// characters do not count, so an empty text or one of line feeds alone gets the first font.
TextFont PdfDocument::TextFor(std::string_view text) const {
  if (unicode_.empty()) return {font_, nullptr};
  if (unicode_.size() == 1) return unicode_.front()->Text();
  const DocumentFont* best = nullptr;
  std::size_t bestShown = 0;
  for (const std::unique_ptr<DocumentFont>& font : unicode_) {
    std::size_t shown = 0;
    bool all = true;
    ForEachCharacter(text, [&](const Utf8Character& c, std::size_t) {
      if (!IsDrawn(c.code)) return;
      if (font->Shows(c.code)) {
        ++shown;
      } else {
        all = false;
      }
    });
    if (all) return font->Text();
    if (runs_) continue;
    // The strict comparison keeps the earlier font on a tie: with 7, 9 and 9 characters shown, the
    // second font is taken. The null test gives a result even when no font shows anything.
    if (best == nullptr || shown > bestShown) {
      best = font.get();
      bestShown = shown;
    }
  }
  if (runs_) return {unicode_.front()->Font(), unicode_.front()->Text().unicode, &*runs_};
  return best->Text();
}

std::string PdfDocument::Drawable(std::string text, bool oneLine) {
  // Every font gets the characters before TextFor is asked, because the choice may fall on any of
  // them.
  for (const std::unique_ptr<DocumentFont>& font : unicode_) font->Cover(text);
  if (!leaveOutMissing_) return text;
  // The characters kept are all shown by this font, and no earlier font shows them all: the
  // text keeps its font.
  const TextFont font = TextFor(text);
  // Needs at least one Unicode font, since font.unicode is null for Helvetica.
  const auto shown = [&font](char32_t c) {
    return font.runs != nullptr ? font.runs->Shows(c) : font.unicode->Shows(c);
  };
  std::string kept;
  kept.reserve(text.size());
  ForEachCharacter(text, [&](const Utf8Character& c, std::size_t at) {
    // Control characters go by the first branch: a line feed stays unless the text is drawn on one
    // line, a tab is dropped. Drawn characters stay only if the font shows them.
    if (!IsDrawn(c.code) ? c.code == '\n' && !oneLine : shown(c.code)) {
      kept.append(text, at, c.length);
    }
  });
  return kept;
}

long PdfDocument::EnsureRoom(Points rowHeight) {
  // Tested before the room, so on the last allowed page even a row that would fit is refused.
  if (AtPageLimit()) {
    return kDataTooBig;
  }
  // The remainder must be above zero: with the cursor at 80, a row of 20 leaves 10 and stays, a
  // row of 30 leaves 0 and moves to a new page.
  if (HasRoom(rowHeight)) {
    return kSuccess;
  }
  return NewPage();
}

long PdfDocument::NewPage() {
  if (AtPageLimit()) {
    return kDataTooBig;
  }
  HPDF_Page page = AddSizedPage(doc_.get(), pageSize_);
  if (page == nullptr) {
    // libharu keeps an error until it is reset, and later calls on the document would fail because
    // of it.
    HPDF_ResetError(doc_.get());
    return kInternalError;
  }
  if (pages_.size() == pages_.capacity()) {
    pages_.reserve(pages_.size() + kPageListStep);
  }
  pages_.push_back(page);
  cursorY_ = NextPageStart();
  return kSuccess;
}

int PdfDocument::SaveThrough(const std::function<bool(std::string_view)>& write) {
  for (const std::unique_ptr<DocumentFont>& font : unicode_) font->EmbedComponents();
  // Composed in memory first, so that only complete documents go out.
  if (HPDF_SaveToStream(doc_.get()) != HPDF_OK || HPDF_ResetStream(doc_.get()) != HPDF_OK) {
    HPDF_ResetError(doc_.get());
    return kNotWrittenByLibharu;
  }
  std::array<HPDF_BYTE, kCopyBlockBytes> block{};
  for (;;) {
    // In and out: the room in the block going in, the bytes read coming out, so it is set anew on
    // each pass.
    auto size = static_cast<HPDF_UINT32>(block.size());
    const HPDF_STATUS status = HPDF_ReadFromStream(doc_.get(), block.data(), &size);
    if (status != HPDF_OK && status != HPDF_STREAM_EOF) {
      HPDF_ResetError(doc_.get());
      return kNotWrittenByLibharu;
    }
    // Written before the end is tested, because the read that reports the end can still carry
    // bytes: 70000 bytes arrive as 65536 and then 4464 together with HPDF_STREAM_EOF.
    if (!write(std::string_view(reinterpret_cast<const char*>(block.data()), size)))
      return kWriteStopped;
    if (status == HPDF_STREAM_EOF) return 0;
  }
}

int PdfDocument::SaveTo(const std::string& path) {
  std::optional<file_io::FileReplacement> file;
  const int composed = SaveThrough([&](std::string_view bytes) {
    // Made at the first block: a document libharu cannot compose leaves no temporary file.
    if (!file) file.emplace(std::filesystem::path(path));
    return file->Write(bytes);
  });
  // Returned as it is, since the negative code cannot be mistaken for a system error number. A
  // stopped write goes on to the lines below, where the file supplies the number.
  if (composed == kNotWrittenByLibharu) return composed;
  if (file && file->Error() == 0 && file->Commit()) return 0;
  return file ? file->Error() : EIO;
}

}  // namespace report_writer
