/*
 * Estimates how much memory drawing a page will take by tokenizing its decoded content streams
 * with qpdf. Each operator has a fixed cost, and painting operators cost more; pictures add their
 * pixel bytes and shown text adds a cost per byte. MeasurePage walks the page content and then the
 * normal appearance of each annotation. Walk::Tokens sends Do, Tf, scn/SCN and BI/ID to handlers
 * that follow forms, tiling patterns and type-3 glyph procedures through Nested, which caches the
 * cost of each indirect object and stops cycles. Any OverBudget thrown during the walk is turned
 * into RaiseOverBudget for that page number.
 */
#include "content_cost.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "draw_limits.h"

namespace pdfviewer {
namespace {

// Unwinds the walk once the cost has passed the budget.
struct OverBudget {};

// A content stream's decoded bytes, up to the limit of one stream.
class Collect final : public Pipeline {
public:
    // A pipeline with no next stage: it only collects the bytes.
    Collect() : Pipeline("content", nullptr) {}
    void write(unsigned char const* data, size_t length) override {
        // Throwing here stops decoding as soon as one stream would pass kMaxContentBytes, so an
        // oversized stream is never held whole and the page counts as over budget.
        if (text.size() + length > DrawLimits::kMaxContentBytes) throw OverBudget{};
        text.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}
    std::string text;
};

// These operators put marks on the page (fills, strokes, shading, placed objects and text
// showing), and Tokens charges them kPaintBytes on top of the cost of each operation.
bool IsPainting(const std::string& op) {
    static const std::set<std::string> kPainting = {"f", "F",  "f*", "B",  "B*", "b", "b*", "S",
                                                    "s", "sh", "Do", "Tj", "TJ", "'", "\""};
    return kPainting.count(op) != 0;
}

bool IsTextShowing(const std::string& op) {
    return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

// Non-numbers, including the null of an absent key, count as 0, so a missing size or step adds
// nothing.
double Number(QPDFObjectHandle value) {
    return value.isNumber() ? value.getNumericValue() : 0;
}

// A side of a tiling pattern's cell in points: the larger of its box and
// its step, through the pattern's matrix.
double CellSide(QPDFObjectHandle pattern) {
    QPDFObjectHandle dictionary = pattern.getDict();
    QPDFObjectHandle box = dictionary.getKey("/BBox");
    double boxWidth = 0;
    double boxHeight = 0;
    // A box without exactly four entries gives 0, and the steps alone then decide the side.
    if (box.isArray() && box.getArrayNItems() == 4) {
        boxWidth = std::fabs(Number(box.getArrayItem(2)) - Number(box.getArrayItem(0)));
        boxHeight = std::fabs(Number(box.getArrayItem(3)) - Number(box.getArrayItem(1)));
    }
    const double width = std::max(boxWidth, std::fabs(Number(dictionary.getKey("/XStep"))));
    const double height = std::max(boxHeight, std::fabs(Number(dictionary.getKey("/YStep"))));
    // Without a matrix of at least four entries the cell keeps its own size.
    double stretch = 1;
    QPDFObjectHandle matrix = dictionary.getKey("/Matrix");
    if (matrix.isArray() && matrix.getArrayNItems() >= 4) {
        double largest = 0;
        for (int i = 0; i < 4; ++i) {
            largest = std::max(largest, std::fabs(Number(matrix.getArrayItem(i))));
        }
        // Example: a matrix [2 0 0 0.5 0 0] gives a stretch of 4. A cell with a 10 by 10 box and
        // steps of 20 and 5 is then 20 wide and 10 high, so the side is 20 × 4 = 80.
        stretch = 2 * largest;  // bounds the matrix's norm
    }
    const double side = std::max(width, height) * stretch;
    // A NaN or infinite side becomes HUGE_VAL, so it is reported as larger than any finite side.
    return std::isfinite(side) ? side : HUGE_VAL;
}

// The size an inline picture's dictionary (BI ... ID) gives.
class InlinePicture {
public:
    // Receives the tokens between BI and ID. Only top-level key and value pairs are read; arrays
    // and dictionaries used as values are skipped by counting depth.
    void Take(const QPDFTokenizer::Token& token) {
        const auto type = token.getType();
        if (type == QPDFTokenizer::tt_array_open || type == QPDFTokenizer::tt_dict_open) {
            ++m_depth;
            return;
        }
        if (type == QPDFTokenizer::tt_array_close || type == QPDFTokenizer::tt_dict_close) {
            // Closing the outermost nested value ends that key's value, so the next name starts a
            // new key.
            if (m_depth > 0 && --m_depth == 0) m_key.clear();
            return;
        }
        if (m_depth > 0) return;
        // A token that arrives while no key is pending is ignored unless it is a name.
        if (m_key.empty()) {
            if (type == QPDFTokenizer::tt_name) m_key = token.getValue();
            return;
        }
        // Only numbers set the size: "/W 16 /H 8" gives a width of 16 and a height of 8. Any other
        // value just clears the key, which consumes the pair.
        if (type == QPDFTokenizer::tt_integer || type == QPDFTokenizer::tt_real) {
            const double value = std::atof(token.getValue().c_str());
            if (m_key == "/W" || m_key == "/Width") width = value;
            if (m_key == "/H" || m_key == "/Height") height = value;
        }
        m_key.clear();
    }
    double width = 0;
    double height = 0;

private:
    std::string m_key;
    int m_depth = 0;
};

// Unwinds the walk when a cost has passed the page budget.
void CheckBudget(double bytes) {
    // The negated comparison also rejects NaN, so a NaN total counts as over budget.
    if (!(bytes <= static_cast<double>(DrawLimits::kPageBudgetBytes))) throw OverBudget{};
}

class Walk {
public:
    // The page number is kept only to pass to CheckPictureSize.
    explicit Walk(int page) : m_page(page) {}

    // The cost of a content stream (a page's, a form's, a pattern's or a
    // glyph's) drawn once with these resources.
    double Content(QPDFObjectHandle stream, const QPDFObjectHandle& resources, bool isPage) {
        Collect collected;
        if (isPage) {
            // For the page, qpdf's helper pipes all of its content streams, even when /Contents is
            // an array.
            QPDFPageObjectHelper(stream).pipeContents(&collected);
        } else if (!stream.isStream() ||
                   !stream.pipeStreamData(&collected, 0, qpdf_dl_generalized, true)) {
            return 0;  // the reader is the judge of a stream it cannot read either
        }
        const auto input = std::make_shared<BufferInputSource>("content", collected.text);
        collected.text = std::string();
        return Tokens(input, resources);
    }

    // An annotation's look: a form.
    double Look(QPDFObjectHandle form, const QPDFObjectHandle& resources) {
        // Going through Nested means an appearance form shared by several annotations is walked
        // once, and its cached cost is added again each time it is met.
        return form.isStream() ? Nested(form, resources, &Walk::Form) : 0;
    }

    PageCost cost;

private:
    // Costs of the forms, patterns and fonts met so far, each walked once.
    double Nested(const QPDFObjectHandle& object, const QPDFObjectHandle& resources,
                  double (Walk::*measure)(QPDFObjectHandle, const QPDFObjectHandle&)) {
        // Direct objects have object number 0, so they are neither cached nor checked for cycles;
        // only the depth limit applies to them.
        const QPDFObjGen id = object.getObjGen();
        const auto known = m_costs.find(id);
        if (known != m_costs.end()) return known->second;
        // A form that places itself, or nesting beyond reason, never ends.
        const bool shared = id.getObj() != 0;
        // A form whose content does Do of itself finds its own id in m_open on the second entry
        // and throws.
        if ((shared && m_open.count(id) != 0) || m_depth >= DrawLimits::kMaxNesting) {
            throw OverBudget{};
        }
        if (shared) m_open.insert(id);
        ++m_depth;
        const double result = (this->*measure)(object, resources);
        --m_depth;
        // The cache is keyed by object alone, so an object reached again with other resources
        // reuses the cost from its first walk.
        if (shared) {
            m_open.erase(id);
            m_costs[id] = result;
        }
        return result;
    }

    double Form(QPDFObjectHandle form, const QPDFObjectHandle& resources) {
        QPDFObjectHandle own = form.getDict().getKey("/Resources");
        // The form's own resources win; otherwise it inherits those of its caller.
        return Content(form, own.isDictionary() ? own : resources, false);
    }

    // A type-3 font's costliest glyph.
    double Glyphs(QPDFObjectHandle font, const QPDFObjectHandle& resources) {
        QPDFObjectHandle own = font.getKey("/Resources");
        double costliest = 0;
        QPDFObjectHandle procedures = font.getKey("/CharProcs");
        if (!procedures.isDictionary()) return 0;
        // Only the costliest glyph is kept; Tokens multiplies it by the bytes of text shown, as if
        // every glyph cost that much.
        for (auto& [name, glyph] : procedures.ditems()) {
            costliest =
                std::max(costliest, Content(glyph, own.isDictionary() ? own : resources, false));
        }
        return costliest;
    }

    // A picture placed by name: its size checked, its pixels counted each
    // time it is drawn (a printed page holds each drawing of it).
    double Picture(QPDFObjectHandle picture) {
        if (!picture.isStream()) return 0;
        QPDFObjectHandle dictionary = picture.getDict();
        const double width = Number(dictionary.getKey("/Width"));
        const double height = Number(dictionary.getKey("/Height"));
        CheckPictureSize(m_page, width, height);
        // Four bytes per pixel, so a 100 by 50 picture costs 20000. Masks go through Picture as
        // well, so their sizes are checked too, and an absent mask is null and adds 0.
        double bytes = width * height * 4;
        for (const char* mask : {"/SMask", "/Mask"}) bytes += Picture(dictionary.getKey(mask));
        return bytes;
    }

    double Placed(const QPDFObjectHandle& resources, const std::string& name) {
        QPDFObjectHandle placed = Resource(resources, "/XObject", name);
        if (!placed.isStream()) return 0;
        const std::string subtype = placed.getDict().getKey("/Subtype").isName()
                                        ? placed.getDict().getKey("/Subtype").getName()
                                        : std::string();
        if (subtype == "/Image") return Picture(placed);
        if (subtype == "/Form") return Nested(placed, resources, &Walk::Form);
        // Other subtypes of placed objects add nothing.
        return 0;
    }

    double Pattern(const QPDFObjectHandle& resources, const std::string& name) {
        QPDFObjectHandle pattern = Resource(resources, "/Pattern", name);
        // Only tiling patterns (PatternType 1) have content to walk; shading patterns add nothing
        // here.
        if (!pattern.isStream() || Number(pattern.getDict().getKey("/PatternType")) != 1) return 0;
        // The cell is recorded on every use, even when the pattern's cost comes from the cache.
        cost.largestCell = std::max(cost.largestCell, CellSide(pattern));
        return Nested(pattern, resources, &Walk::Form);
    }

    double FontGlyph(const QPDFObjectHandle& resources, const std::string& name) {
        QPDFObjectHandle font = Resource(resources, "/Font", name);
        // Only type-3 fonts have glyph procedures; text in any other font costs just kGlyphBytes
        // per byte.
        if (!font.isDictionary() || !font.getKey("/Subtype").isNameAndEquals("/Type3")) return 0;
        return Nested(font, resources, &Walk::Glyphs);
    }

    static QPDFObjectHandle Resource(QPDFObjectHandle resources, const char* kind,
                                     const std::string& name) {
        // A missing level at any step gives null, which every caller treats as costing 0.
        if (!resources.isDictionary()) return QPDFObjectHandle::newNull();
        QPDFObjectHandle group = resources.getKey(kind);
        return group.isDictionary() ? group.getKey(name) : QPDFObjectHandle::newNull();
    }

    // What one stream's operators cost; operands are not kept, only the
    // last name, the bytes of text shown and an inline picture's size.
    double Tokens(const std::shared_ptr<InputSource>& input, const QPDFObjectHandle& resources) {
        QPDFTokenizer tokenizer;
        // This makes the end of the data come back as tt_eof, which ends the loop.
        tokenizer.allowEOF();
        double total = 0;
        double glyphCost = 0;  // of the type-3 font in use
        std::string name;
        double textBytes = 0;
        std::unique_ptr<InlinePicture> picture;  // between BI and ID
        const auto add = [&total](double bytes) {
            total += bytes;
            CheckBudget(total);
        };
        for (;;) {
            const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true, 0);
            const auto type = token.getType();
            if (type == QPDFTokenizer::tt_eof) break;
            // While an inline picture is open, every non-word token goes to it, and words such as
            // ID still reach the operator branch.
            if (picture && type != QPDFTokenizer::tt_word) {
                picture->Take(token);
            } else if (type == QPDFTokenizer::tt_name) {
                // Only the last name operand is kept; Do, Tf and scn/SCN use it as a resource
                // name.
                name = token.getValue();
            } else if (type == QPDFTokenizer::tt_string) {
                // Strings are summed since the last operator, so every string in a TJ array
                // counts.
                textBytes += static_cast<double>(token.getValue().size());
            } else if (type == QPDFTokenizer::tt_word) {
                const std::string& op = token.getValue();
                // Every operator, including BI, ID and unknown words, pays kOperationBytes.
                add(DrawLimits::kOperationBytes + (IsPainting(op) ? DrawLimits::kPaintBytes : 0));
                if (op == "BI") {
                    picture = std::make_unique<InlinePicture>();
                } else if (op == "ID" && picture) {
                    CheckPictureSize(m_page, picture->width, picture->height);
                    // Example: a 10 by 10 inline picture adds kPaintBytes + 400.
                    add(DrawLimits::kPaintBytes + picture->width * picture->height * 4);
                    picture.reset();
                    // This consumes the single byte after ID. expectInlineImage then makes the
                    // next token the raw picture data, which is read and dropped so that its
                    // binary bytes are never taken as operators.
                    char space = ' ';
                    input->read(&space, 1);
                    tokenizer.expectInlineImage(input);
                    tokenizer.readToken(input, "content", true, 0);
                } else if (op == "Do") {
                    add(Placed(resources, name));
                } else if (op == "Tf") {
                    // Each Tf replaces the glyph cost; a font that is not type 3 resets it to 0.
                    glyphCost = FontGlyph(resources, name);
                } else if (op == "scn" || op == "SCN") {
                    // When the last operand of scn is a colour number, name is empty, Resource
                    // finds nothing and nothing is added.
                    add(Pattern(resources, name));
                } else if (IsTextShowing(op)) {
                    // Example: 5 bytes shown in a type-3 font whose costliest glyph is 1000 add 5
                    // × (kGlyphBytes + 1000).
                    add(textBytes * (DrawLimits::kGlyphBytes + glyphCost));
                }
                // Operands are reset after each operator, so a name or string never carries over
                // to a later operator.
                name.clear();
                textBytes = 0;
            }
        }
        return total;
    }

    int m_page;
    // Finished costs, keyed by object and generation; m_open holds the objects being walked at the
    // moment.
    std::map<QPDFObjGen, double> m_costs;
    std::set<QPDFObjGen> m_open;
    int m_depth = 0;
};

// The forms that show an annotation: its normal look, or one per state.
double Annotations(Walk& walk, const QPDFObjectHandle& page, const QPDFObjectHandle& resources) {
    double total = 0;
    for (QPDFAnnotationObjectHelper& annotation : QPDFPageObjectHelper(page).getAnnotations()) {
        // Only the normal appearance /N is costed.
        QPDFObjectHandle look = annotation.getAppearanceDictionary().getKey("/N");
        if (look.isStream()) {
            // The page's resources are passed as the fallback for a form that has none of its own.
            total += walk.Look(look, resources);
        } else if (look.isDictionary()) {
            // Every state's form is added, so an annotation with on and off states counts both.
            for (auto& [state, form] : look.ditems()) total += walk.Look(form, resources);
        }
    }
    return total;
}

}  // namespace

PageCost MeasurePage(int number, const QPDFObjectHandle& page) {
    Walk walk(number);
    try {
        // getAttribute also finds /Resources inherited from the page tree.
        QPDFObjectHandle resources = QPDFPageObjectHelper(page).getAttribute("/Resources", false);
        walk.cost.bytes = walk.Content(page, resources, true);
        walk.cost.bytes += Annotations(walk, page, resources);
        // This final check covers the annotation totals, which are added outside the checked add
        // of Tokens.
        CheckBudget(walk.cost.bytes);
    } catch (const OverBudget&) {
        // No OverBudget leaves this function; RaiseOverBudget is given the page number instead.
        RaiseOverBudget(number);
    }
    return walk.cost;
}

}  // namespace pdfviewer
