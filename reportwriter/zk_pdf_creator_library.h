#ifndef ZK_PDF_CREATOR_LIBRARY_H
#define ZK_PDF_CREATOR_LIBRARY_H

// zkToolsReportWriter: turns a short sequence of calls into a paginated PDF report
// (title, description table, bordered tables of text, header, link and JPEG cells,
// running header and footer, "Page %d of %d").
//
// Text arguments are NUL-terminated Windows-1252 byte strings; they are drawn with
// Helvetica in WinAnsiEncoding, so every character of that code page prints as itself.
// Callers holding UTF-8 convert before the call, or name a Unicode font with
// setUnicodeFont, after which the texts of the next documents are UTF-8.
//
// Every member that returns long gives 1 on success and a negative code otherwise;
// getErrorDetails turns a code into its text. No exception leaves the library: when
// memory runs out a member returns -1.
//
// Copies of an object (copy construction or assignment) share one document; it is
// released when the last object that shares it is destroyed. One object and its copies
// are used by one thread at a time.

#if defined(_WIN32)
#if defined(ZKTOOLSREPORTWRITER_EXPORTS)
#define ZKTOOLSREPORTWRITER_API __declspec(dllexport)
#else
#define ZKTOOLSREPORTWRITER_API __declspec(dllimport)
#endif
#else
#define ZKTOOLSREPORTWRITER_API __attribute__((visibility("default")))
#endif

// Paper sizes of setPageSize, portrait.
// A fixed underlying type: any int a caller passes is a value of the type, refused when unknown.
enum zkPageSize : int {
  zkPageSizeA4 = 0,        // libharu's default, 595 x 841 points
  zkPageSizeUSLetter = 1,  // 612 x 792 points
};

class ZKTOOLSREPORTWRITER_API zkPDFCreatorLibrary {
 public:
  zkPDFCreatorLibrary();
  zkPDFCreatorLibrary(const zkPDFCreatorLibrary& other);
  zkPDFCreatorLibrary& operator=(const zkPDFCreatorLibrary& other);
  ~zkPDFCreatorLibrary();

  // Starts a new document written to path at save time. An existing regular file at
  // path is refused (-115) unless bOverWriteOld is true.
  long initPDFFile(const char* path, bool bOverWriteOld);
  // Draws the title box on the first page; may be called again, each call draws again.
  long addReportTitle(const char* title);

  long startReportDescriptionTable();
  long addReportDescription(const char* text);
  long endReportDescriptionTable();

  // columnWidths holds columnCount percentages of the table width summing to 100;
  // the library copies them. flag has no effect.
  long createTable(int columnCount, int* columnWidths, bool flag);
  // Cell setters: nothing is drawn until moveToNextRow; a cell keeps its content for
  // the following rows until it is set again. Texts longer than 259 bytes are cut.
  long addTableHeader(const char* text, int column);
  long addColumnText(const char* text, int column);
  long addColumnHyperlink(const char* text, int column);
  // path must contain ".jpg" and name an existing file; a refused path leaves the
  // text "Invalid Image" in the cell.
  long addColumnJPEGImage(const char* path, int column);
  long moveToNextRow();
  long endTable();

  // Header and footer of every page, drawn at save time in black or, with asLink,
  // in the link colour. Texts longer than 259 bytes are cut.
  long addHeader(const char* text, bool asLink);
  long addFooter(const char* text, bool asLink);

  // Additions, off by default: a document that does not call them is laid out as
  // described above.

  // Paper size of the documents started by later initPDFFile calls (A4 until then); the
  // margins, table width and header position follow the page. Any other value is
  // refused with -104, the library's code for a value out of its range.
  long setPageSize(zkPageSize pageSize);
  // The TrueType font (a .ttf file, or face faceIndex of a .ttc collection) in which the
  // documents started by later initPDFFile calls draw every text. Their text arguments are
  // then UTF-8 (a malformed sequence, and a character beyond the Basic Multilingual Plane,
  // shows as U+FFFD); only the glyphs used are embedded, and lines also break around Chinese,
  // Japanese and Korean characters. A character the font lacks shows as a blank. A null
  // fontFile returns to Helvetica and Windows-1252. initPDFFile gives -107 when the font
  // cannot be read (libharu reads no font with CFF outlines); -104 for a negative faceIndex.
  long setUnicodeFont(const char* fontFile, int faceIndex);
  // Like setUnicodeFont with several TrueType fonts (fontCount files, each with the face
  // index of its collection, 0 for a single font): each text of the documents started by
  // later initPDFFile calls (a cell, a description, the title, header, footer, a chart label)
  // is drawn in the first of them that shows all its characters, else in the one that shows
  // the most (the earlier one on a tie); a line is never drawn in two fonts, and is measured
  // in the font it is drawn in. A character that its text's font does not show, also one
  // beyond the Basic Multilingual Plane, is left out of the text rather than drawn as a blank
  // or U+FFFD; a malformed sequence still shows as U+FFFD. A font named twice counts once.
  // fontCount 0 returns to Helvetica and Windows-1252; setUnicodeFont replaces the fonts.
  // -104 for a negative fontCount or faceIndex, -114 for a null array or file name (nothing
  // is changed then); initPDFFile gives -107 when one of the fonts cannot be read.
  long setUnicodeFonts(int fontCount, const char* const* fontFiles, const int* faceIndexes);
  // The characters (UTF-8, in any order) that the texts of the documents started by later
  // initPDFFile calls hold, where the caller knows them: those documents then read only their
  // glyphs from the Unicode font, which makes a large font quick to use. A text with other
  // characters still prints whole. Null or empty: the whole font is read.
  long setUnicodeFontCharacters(const char* characters);
  // With on, a text of the documents started by later initPDFFile calls that none of the fonts
  // of setUnicodeFonts shows whole (two scripts in one name) is measured, wrapped and drawn in
  // runs: each character in the first of the fonts that shows it, so one line may hold several
  // fonts; only the characters that none of them shows are left out. A text that one of them
  // shows whole is drawn in the first such font, as without the setting. Off by default.
  long setUnicodeFontRuns(bool on);
  // With on, a row holding a non-empty header cell is never the last row on a page while
  // its table goes on: it moves to the next page together with the row that follows it.
  // The setting holds for the following tables and documents of the object.
  long setKeepHeadingsWithNext(bool on);
  // Marks the first row of the open table (made by createTable) as its heading row: it is
  // drawn again at the top of every further page the table continues on. -101 when no
  // such table is open. endTable and createTable clear the mark.
  long markTableHeadingRow();
  // A horizontal bar chart of barCount bars below the last table, at the table's left and
  // width: a scale of round numbers under scaleCaption, then one row per bar with its
  // label (cut with an ellipsis where it is too long), a filled bar whose length is
  // proportional to its value, and its valueText. A chart that fits a page but not the
  // rest of the current one starts on a new page; a longer one continues over pages, the
  // scale repeated on each. Values below zero or not a number count as zero.
  // -105 while a table is open, -104 for barCount <= 0, -113 for a null text or array.
  long addHorizontalBarChart(const char* scaleCaption, int barCount, const char* const* labels,
                             const double* values, const char* const* valueTexts);

  // Writes the file and closes the document; -107 when the file cannot be written
  // (the document is closed all the same).
  long saveAndClosePDFFile();
  // Addition: closes the document as saveAndClosePDFFile does, but hands the file, once it
  // is complete, to write instead of writing it at the path of initPDFFile (which is not
  // touched): the bytes in order, in blocks, each call given context. -107 when write
  // returns false (no further block follows) or libharu cannot make the file; -113 for a
  // null write. For output that goes elsewhere than a file of its own (a pipe).
  long saveAndClosePDFThrough(bool (*write)(const char* bytes, unsigned long size, void* context),
                              void* context);

  // Copies the text of code into buffer, cut to bufferSize - 1 bytes and always
  // NUL-terminated; does nothing for a null buffer or a bufferSize of 0 or less.
  void getErrorDetails(int code, char* buffer, int bufferSize);
  // The system's error number (errno) of the file write that made the last
  // saveAndClosePDFFile fail, so a caller can say why; 0 when that save did not fail
  // writing. The file is written to a temporary file beside the path and renamed over it
  // once complete, so a failed save leaves any previous file as it was.
  int getLastSystemError();

 private:
  struct DocumentState;
  DocumentState* m_state;
};

ZKTOOLSREPORTWRITER_API int fnzkPDFCreatorLibrary();
extern ZKTOOLSREPORTWRITER_API int nzkPDFCreatorLibrary;

#endif
