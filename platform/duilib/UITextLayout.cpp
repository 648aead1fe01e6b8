/*
 * Measures, shortens and paints text with Pango on a cairo surface. Measure and Paint both go
 * through makeLayout, so a size and the picture drawn from it rest on the same font description
 * and markup rules. MarkupReader turns the kit's tags into plain UTF-8 text plus attributes over
 * byte ranges, and describe() maps a kit font to a Pango one with a fallback family. The Pango
 * context and the list of known families are kept per thread, so calls on different threads do not
 * share them.
 */
#include "platform/duilib/UITextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/duilib/UILog.h"
#include "platform/win32/Unicode.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps what it parsed for the life of the process on purpose; the leak checker
// of the sanitizer builds would report it at every exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Keeps the checker from printing a summary of the suppressed leaks at exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
#if defined(__SANITIZE_THREAD__)
// Pango has fontconfig read its configuration on a thread of its own and waits for it
// inside glib, which is not built with the sanitizer, so the hand-over is not seen.
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libfontconfig.so.1\n"; }
#endif

namespace DuiLib {

namespace {

const char kFallbackFamily[] = "DejaVu Sans";
const wchar_t kEllipsis[] = L"...";

struct LayoutFree {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutFree>;

// One pango context per thread, with fixed font options: no hinting, so widths scale
// smoothly and pictures are the same on every machine.
class ThreadContext {
public:
    ThreadContext() {
        // The default font map belongs to Pango and is not released here; the created context
        // belongs to this object, whose destructor drops it.
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
    }
    ~ThreadContext() { g_object_unref(context_); }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

    PangoContext* get() { return context_; }

    // Whether fontconfig knows the family; a skin's face that is missing is noted once.
    bool HasFamily(const std::string& family) {
        // The families are listed on the first question and kept, so a font installed later is not
        // noticed on this thread. Only the array is freed, as the family objects belong to the
        // font map.
        if (families_.empty()) {
            PangoFontFamily** list = nullptr;
            int count = 0;
            pango_font_map_list_families(pango_context_get_font_map(context_), &list, &count);
            for (int i = 0; i < count; ++i) families_.insert(lower(pango_font_family_get_name(list[i])));
            g_free(list);
        }
        return families_.count(lower(family)) > 0;
    }

private:
    static std::string lower(std::string text) {
        // UTF-8 bytes above 127 can be negative as char, and passing a negative value to tolower
        // is undefined, hence the cast to unsigned char.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    PangoContext* context_;
    std::set<std::string> families_;
};

ThreadContext& threadContext() {
    // Built on a thread's first use and destroyed when that thread ends.
    thread_local ThreadContext context;
    return context;
}

// The caller owns the returned description and must free it.
PangoFontDescription* describe(const TFontInfo& font) {
    std::string family = win32::toUtf8(font.sFontName.str());
    if (!family.empty() && !threadContext().HasFamily(family)) {
        LogOnce(L"font not installed, painted in a substitute: " + font.sFontName.str());
    }
    // Gives a list such as "Arial,DejaVu Sans", so Pango has a named second choice when the face
    // or one of its glyphs is missing.
    family = family.empty() ? kFallbackFamily : family + "," + kFallbackFamily;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    // An absolute size is in device units rather than points, so the result does not depend on a
    // screen resolution. Sizes of zero or below become 12, which is 12 * 1024 = 12288 Pango units.
    pango_font_description_set_absolute_size(description, (font.iSize > 0 ? font.iSize : 12) * PANGO_SCALE);
    pango_font_description_set_weight(description, font.bBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font.bItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

// The kit's markup turned into plain text and pango attributes.
class MarkupReader {
public:
    explicit MarkupReader(const FontTableUI& fonts) : fonts_(fonts), attributes_(pango_attr_list_new()) {}
    ~MarkupReader() { pango_attr_list_unref(attributes_); }
    MarkupReader(const MarkupReader&) = delete;
    MarkupReader& operator=(const MarkupReader&) = delete;

    // Copies text up to each tag and lets the tag open or close a range. For "a{b}c{/b}", "a" is
    // copied, b opens at byte 1, "c" is copied and b closes at 2, leaving "ac" with bold over 1 to
    // 2. Tags still open when the text ends are closed there, so they reach to its end.
    void Read(const std::wstring& text) {
        size_t at = 0;
        while (at < text.size()) {
            const size_t open = text.find(L'{', at);
            if (open != std::wstring::npos && open + 1 < text.size() && text[open + 1] == L'{') {
                plain_ += win32::toUtf8(text.substr(at, open + 1 - at));  // "{{" is a literal "{"
                at = open + 2;
                continue;
            }
            const size_t close = open == std::wstring::npos ? open : text.find(L'}', open);
            // Covers both no further brace and a brace that is never closed; the rest, brace
            // included, is then plain text.
            if (close == std::wstring::npos) {
                plain_ += win32::toUtf8(text.substr(at));
                break;
            }
            plain_ += win32::toUtf8(text.substr(at, open - at));
            Tag(text.substr(open + 1, close - open - 1));
            at = close + 1;
        }
        while (!open_.empty()) Close(open_.back().kind);
    }

    const std::string& Plain() const { return plain_; }
    PangoAttrList* Attributes() const { return attributes_; }

private:
    // start is a byte offset into the UTF-8 text, not a character count, because Pango's attribute
    // ranges are in bytes; an "é" moves it by 2.
    struct OpenTag {
        wchar_t kind;
        std::wstring argument;
        size_t start;
    };

    void Tag(const std::wstring& tag) {
        if (tag.empty()) return;
        if (tag[0] == L'/') {
            if (tag.size() > 1) Close(tag[1]);
            return;
        }
        const wchar_t kind = tag[0];
        if (tag.size() > 1 && !std::iswspace(tag[1])) return;  // a tag of another kind
        // Other tags, such as the "{a url}" of links, disappear from the output while the text
        // they enclose stays.
        if (std::wcschr(L"fcbiu", kind) == nullptr) return;
        size_t from = 1;
        while (from < tag.size() && std::iswspace(tag[from])) ++from;
        open_.push_back(OpenTag{kind, tag.substr(from), plain_.size()});
    }

    void Close(wchar_t kind) {
        // Searches from the innermost tag outwards and removes only the match, so tags may
        // overlap: "{b}{i}x{/b}y{/i}" makes x bold and xy italic. A closing tag without an opener
        // does nothing.
        for (size_t i = open_.size(); i-- > 0;) {
            if (open_[i].kind != kind) continue;
            Apply(open_[i]);
            open_.erase(open_.begin() + static_cast<long>(i));
            return;
        }
    }

    void Apply(const OpenTag& tag) {
        PangoAttribute* attribute = Make(tag);
        // A colour that does not parse or a font the table lacks gives no attribute, and the text
        // keeps the look around it.
        if (attribute == nullptr) return;
        attribute->start_index = static_cast<guint>(tag.start);
        attribute->end_index = static_cast<guint>(plain_.size());
        // The list takes ownership of the attribute, so it is not freed here.
        pango_attr_list_insert(attributes_, attribute);
    }

    PangoAttribute* Make(const OpenTag& tag) const {
        switch (tag.kind) {
        case L'b': return pango_attr_weight_new(PANGO_WEIGHT_BOLD);
        case L'i': return pango_attr_style_new(PANGO_STYLE_ITALIC);
        case L'u': return pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        case L'c': return Colour(tag.argument);
        case L'f': return Font(tag.argument);
        default: return nullptr;
        }
    }

    static PangoAttribute* Colour(const std::wstring& argument) {
        DWORD color = 0;
        if (!ParseColor(argument.c_str(), color)) return nullptr;
        // Pango wants 16-bit channels; multiplying by 257 maps the full range exactly, so 0xFF
        // becomes 65535 and 0x80 becomes 0x8080. The top byte of the colour is not used here.
        const auto channel = [color](int shift) { return static_cast<guint16>(((color >> shift) & 0xFF) * 257); };
        return pango_attr_foreground_new(channel(16), channel(8), channel(0));
    }

    PangoAttribute* Font(const std::wstring& argument) const {
        // The argument is read as a decimal number, so a tag without one asks the table for font
        // 0. An empty table function counts as font not found.
        const TFontInfo* font = fonts_ ? fonts_(static_cast<int>(std::wcstol(argument.c_str(), nullptr, 10))) : nullptr;
        if (font == nullptr) return nullptr;
        PangoFontDescription* description = describe(*font);
        PangoAttribute* attribute = pango_attr_font_desc_new(description);
        // The attribute holds its own copy of the description, so this one can go.
        pango_font_description_free(description);
        return attribute;
    }

    // Held by reference, so the table must outlive the reader.
    const FontTableUI& fonts_;
    PangoAttrList* attributes_;
    std::string plain_;
    std::vector<OpenTag> open_;
};

LayoutPtr makeLayout(LPCTSTR text, const TFontInfo& font, bool markup, const FontTableUI& fonts) {
    LayoutPtr layout(pango_layout_new(threadContext().get()));
    PangoFontDescription* description = describe(font);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    if (markup) {
        MarkupReader reader(fonts);
        reader.Read(text);
        pango_layout_set_text(layout.get(), reader.Plain().c_str(), static_cast<int>(reader.Plain().size()));
        // The layout copies the text and takes its own reference to the attributes, so both
        // survive the reader, which ends with this block.
        pango_layout_set_attributes(layout.get(), reader.Attributes());
    } else {
        const std::string plain = win32::toUtf8(text);
        pango_layout_set_text(layout.get(), plain.c_str(), static_cast<int>(plain.size()));
    }
    if (font.bUnderline) {
        // The whole text, below what the markup sets.
        PangoAttrList* own = pango_layout_get_attributes(layout.get());
        // The layout lends its own list, or null when none was set, so the underline goes into a
        // copy. The layout then takes a reference to the copy, and ours is released below.
        PangoAttrList* list = own != nullptr ? pango_attr_list_copy(own) : pango_attr_list_new();
        pango_attr_list_insert_before(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout.get(), list);
        pango_attr_list_unref(list);
    }
    return layout;
}

// Rounds up to whole pixels so that the size never falls short of the text: 10300 units are about
// 10.06 pixels and give 11.
SIZE logicalSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return SIZE{static_cast<LONG>(std::ceil(static_cast<double>(logical.width) / PANGO_SCALE)),
                static_cast<LONG>(std::ceil(static_cast<double>(logical.height) / PANGO_SCALE))};
}

void setSourceColor(cairo_t* cr, DWORD color) {
    // A zero top byte means opaque, so colours written without alpha still show: 0x00FF0000 is
    // solid red, 0x80FF0000 about half transparent.
    const double alpha = (color >> 24) == 0 ? 1.0 : ((color >> 24) & 0xFF) / 255.0;
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                          alpha);
}

// With 100 units of space and 40 used, the offset is 30 for the middle and 60 for the end; the
// middle flag wins when both are set. Text larger than the space gets a negative offset, so
// centred text overhangs both sides equally.
LONG alignedOffset(LONG space, LONG used, UINT style, UINT middle, UINT end) {
    if ((style & middle) != 0) return (space - used) / 2;
    if ((style & end) != 0) return space - used;
    return 0;
}

}  // namespace

SIZE CTextLayout::Measure(LPCTSTR text, const TFontInfo& font, bool markup, const FontTableUI& fonts) {
    // Empty text measures 0 by 0, without even the height of a line.
    if (text == nullptr || *text == 0) return SIZE{0, 0};
    LayoutPtr layout = makeLayout(text, font, markup, fonts);
    return logicalSize(layout.get());
}

CDuiString CTextLayout::EndEllipsis(LPCTSTR text, int width, const TFontInfo& font) {
    const FontTableUI none;
    if (text == nullptr || Measure(text, font, false, none).cx <= width) return CDuiString(text);
    const std::wstring whole = text;
    // The widest start that still fits with the dots; widths grow with the length.
    size_t fits = 0;
    size_t tooLong = whole.size();
    // Keeps two bounds: fits is the longest start accepted so far, tooLong one that is ruled out.
    // With 10 characters of which 6 fit, the middles tried are 5, 7 and 6, leaving 6 and 7 and so
    // 6 characters plus the dots. When not even one character fits, the dots alone remain,
    // whatever their width.
    while (fits + 1 < tooLong) {
        const size_t middle = (fits + tooLong) / 2;
        const std::wstring candidate = whole.substr(0, middle) + kEllipsis;
        if (Measure(candidate.c_str(), font, false, none).cx <= width) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    return CDuiString(whole.substr(0, fits) + kEllipsis);
}

void CTextLayout::Paint(cairo_t* cr, const RECT& rc, LPCTSTR text, DWORD color, const TFontInfo& font, UINT style,
                        bool markup, const FontTableUI& fonts) {
    if (cr == nullptr || text == nullptr || *text == 0) return;
    const LONG width = rc.right - rc.left;
    const LONG height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0) return;
    // DT_SINGLELINE overrides DT_WORDBREAK.
    const bool wrap = (style & DT_WORDBREAK) != 0 && (style & DT_SINGLELINE) == 0;
    const bool ellipsis = (style & DT_END_ELLIPSIS) != 0;
    CDuiString shown(text);
    // Plain unwrapped text is cut here. Markup is left to Pango's own ellipsis below, because
    // cutting the raw string could split a tag and would count tag characters as text.
    if (ellipsis && !wrap && !markup) shown = EndEllipsis(text, width, font);
    LayoutPtr layout = makeLayout(shown, font, markup, fonts);
    PangoLayout* l = layout.get();
    pango_layout_set_single_paragraph_mode(l, (style & DT_SINGLELINE) != 0);
    if (wrap) {
        pango_layout_set_width(l, width * PANGO_SCALE);
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        // Pango aligns each wrapped line within the set width, which is why x gets no further
        // offset below.
        pango_layout_set_alignment(l, (style & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                      : (style & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                           : PANGO_ALIGN_LEFT);
        // The height limits how many lines are laid out before the ellipsis; without
        // DT_END_ELLIPSIS surplus lines are simply clipped.
        if (ellipsis) pango_layout_set_height(l, height * PANGO_SCALE);
    } else if (ellipsis && markup) {
        // Pango shortens a line only when the layout has a width.
        pango_layout_set_width(l, width * PANGO_SCALE);
    }
    if (ellipsis && (wrap || markup)) pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
    const SIZE used = logicalSize(l);
    const LONG x = rc.left + (wrap ? 0 : alignedOffset(width, used.cx, style, DT_CENTER, DT_RIGHT));
    // Vertical alignment applies to single-line text alone; other text starts at the top of the
    // rectangle.
    const LONG y = rc.top + ((style & DT_SINGLELINE) ? alignedOffset(height, used.cy, style, DT_VCENTER, DT_BOTTOM) : 0);
    // Save and restore keep the clip and colour set here from leaking into the caller's later
    // drawing.
    cairo_save(cr);
    cairo_rectangle(cr, rc.left, rc.top, width, height);
    cairo_clip(cr);
    // This is the colour for text without a colour of its own; ranges coloured by markup replace
    // it.
    setSourceColor(cr, color);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, l);
    cairo_restore(cr);
}

}  // namespace DuiLib
