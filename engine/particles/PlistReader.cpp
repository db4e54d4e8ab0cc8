/*
 * Turns XML property list text into a PlistValue tree in two stages. readPlist() has libxml2 build
 * a document in memory, checks that a <plist> holds a single <dict>, then lets PlistParser copy
 * that dict into the caller's value. Inside the parser, value() and dict() call each other for
 * nested content, while textOf() and elementsOf() decide which XML nodes are acceptable. A failure
 * records one message and returns false through every level.
 */
#include "engine/particles/PlistReader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"

namespace eng {

// A linear search in file order. The result points into `entries`, so it is valid only until that
// vector changes; a value that is not a dict has no entries and gives null.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& e : entries)
        if (e.key == key) return &e.value;
    return nullptr;
}

namespace {

// The type is tested first so that text or comment nodes never match, whatever their name field
// holds.
bool named(const xmlNode* n, const char* name) {
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

class PlistParser {
public:
    explicit PlistParser(const std::string& name) : name_(name) {}

    // Keeps only the first message, and returns false so callers can fail and return in one
    // statement. Without a node the line is given as 0.
    bool fail(const xmlNode* at, const std::string& what) {
        if (error.empty()) error = name_ + ": line " + std::to_string(at ? xmlGetLineNo(at) : 0) + ": " + what;
        return false;
    }

    /// The text inside an element; only plain text and CDATA are accepted.
    bool textOf(const xmlNode* n, std::string& out) {
        // Pieces are joined because a comment or CDATA section splits the text into several nodes:
        // a<!-- x -->b gives "ab".
        out.clear();
        for (const xmlNode* c = n->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                if (c->content) out += reinterpret_cast<const char*>(c->content);
            } else if (c->type == XML_ENTITY_REF_NODE) {
                return fail(n, "entity references are not allowed");
            } else if (c->type != XML_COMMENT_NODE) {
                return fail(n, formatString("<%s> holds only text", reinterpret_cast<const char*>(n->name)));
            }
        }
        return true;
    }

    /// Element children in order; text between them must be blank.
    bool elementsOf(const xmlNode* n, std::vector<const xmlNode*>& out) {
        // Appends to `out` without clearing it, so callers pass an empty vector. Comments between
        // elements are skipped.
        for (const xmlNode* c = n->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) {
                out.push_back(c);
            } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                for (const xmlChar* p = c->content; p && *p; ++p)
                    if (!std::strchr(" \t\r\n", *p))
                        return fail(c, formatString("stray text inside <%s>", reinterpret_cast<const char*>(n->name)));
            } else if (c->type == XML_ENTITY_REF_NODE) {
                return fail(n, "entity references are not allowed");
            }
        }
        return true;
    }

    // Fills `out` from one element, choosing the type by the element's name. Arrays and dicts
    // recurse with depth + 1, so the depth check also bounds the call stack: a value at depth 32
    // is read, one at 33 is refused.
    bool value(const xmlNode* n, PlistValue& out, int depth) {
        out.line = static_cast<int>(xmlGetLineNo(n));
        if (depth > kMaxPlistDepth) return fail(n, formatString("values nest deeper than %d", kMaxPlistDepth));
        if (named(n, "dict")) return dict(n, out, depth);
        if (named(n, "array")) {
            out.type = PlistValue::Type::Array;
            std::vector<const xmlNode*> elements;
            if (!elementsOf(n, elements)) return false;
            // Sized once up front, so each item is filled in place and stays put during the
            // recursion.
            out.items.resize(elements.size());
            for (size_t i = 0; i < elements.size(); ++i)
                if (!value(elements[i], out.items[i], depth + 1)) return false;
            return true;
        }
        if (named(n, "true") || named(n, "false")) {
            out.type = PlistValue::Type::Bool;
            out.flag = named(n, "true");
            return true;
        }
        if (named(n, "string")) {
            out.type = PlistValue::Type::String;
            return textOf(n, out.text);
        }
        if (named(n, "real") || named(n, "integer")) {
            const bool isInt = named(n, "integer");
            out.type = isInt ? PlistValue::Type::Integer : PlistValue::Type::Real;
            std::string text;
            if (!textOf(n, text)) return false;
            const char* begin = text.c_str();
            char* end = nullptr;
            // The conversions set errno on a range error but do not reset it on success, so an old
            // ERANGE would otherwise reject a good number.
            errno = 0;
            if (isInt) {
                const long long v = std::strtoll(begin, &end, 10);
                // A double holds whole numbers exactly up to 2^53; larger ones may be rounded.
                out.number = static_cast<double>(v);
            } else {
                out.number = std::strtod(begin, &end);
            }
            while (end && *end && std::strchr(" \t\r\n", *end)) ++end;
            // "12px" stops at the p, 1e999 sets ERANGE, and "nan" converts but is not finite, so
            // all three are refused; "12 " passes because trailing blanks were skipped.
            if (end == begin || (end && *end) || errno == ERANGE || !std::isfinite(out.number))
                return fail(n, formatString("\"%s\" is not a valid <%s>", text.c_str(), isInt ? "integer" : "real"));
            return true;
        }
        return fail(n, formatString("unknown element <%s>", reinterpret_cast<const char*>(n->name)));
    }

    bool dict(const xmlNode* n, PlistValue& out, int depth) {
        out.type = PlistValue::Type::Dict;
        std::vector<const xmlNode*> elements;
        if (!elementsOf(n, elements)) return false;
        // Keys and values alternate, so the step is two. With three elements, the second round
        // finds a key at index 2 and no partner at 3.
        for (size_t i = 0; i < elements.size(); i += 2) {
            if (!named(elements[i], "key")) return fail(elements[i], "expected <key> inside <dict>");
            if (i + 1 >= elements.size()) return fail(elements[i], "a <key> without a value");
            std::string key;
            if (!textOf(elements[i], key)) return false;
            if (out.find(key)) return fail(elements[i], formatString("key \"%s\" appears twice", key.c_str()));
            // Read into a local and moved in when complete, so a failed value never leaves a
            // half-filled entry behind.
            PlistValue v;
            if (!value(elements[i + 1], v, depth + 1)) return false;
            out.entries.push_back({std::move(key), std::move(v)});
        }
        return true;
    }

    std::string error;

private:
    // A reference, not a copy: the string given to the constructor must outlive the parser.
    const std::string& name_;
};

void silent(void*, const char*, ...) {}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxtDeleter {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

}  // namespace

void prepareReadingOnThreads() { xmlInitParser(); }

bool readPlist(const char* data, size_t size, const std::string& name, PlistValue& out, std::string& error) {
    out = PlistValue{};
    // libxml2 takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<size_t>(INT_MAX)) {
        error = name + ": file too large";
        return false;
    }
    std::unique_ptr<xmlParserCtxt, CtxtDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        error = name + ": out of memory";
        return false;
    }
    // No network, no DTD loading, no entity substitution; errors are read from the context
    // instead of being printed by libxml2. Encoding errors bypass the context and go to the
    // generic handler, which is silenced for the length of the parse.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // The handler and its context are saved as a pair and put back right after the parse, before
    // any return, so other users of libxml2 keep their own reporting.
    const xmlGenericErrorFunc oldHandler = xmlGenericError;
    void* const oldContext = xmlGenericErrorContext;
    xmlSetGenericErrorFunc(nullptr, silent);
    std::unique_ptr<xmlDoc, DocDeleter> doc(
        xmlCtxtReadMemory(ctxt.get(), data, static_cast<int>(size), name.c_str(), nullptr, options));
    xmlSetGenericErrorFunc(oldContext, oldHandler);
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        // The message belongs to the parser context, so it is copied while that still lives;
        // libxml2 usually ends it with a newline, trimmed next.
        std::string what = e && e->message ? e->message : "not a well-formed XML document";
        while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
        error = name + ": line " + std::to_string(e ? e->line : 0) + ": " + what;
        return false;
    }
    PlistParser parser(name);
    const xmlNode* top = xmlDocGetRootElement(doc.get());
    if (!top || !named(top, "plist")) {
        parser.fail(top, "expected <plist> at the top");
        error = parser.error;
        return false;
    }
    std::vector<const xmlNode*> elements;
    if (!parser.elementsOf(top, elements)) {
        error = parser.error;
        return false;
    }
    if (elements.size() != 1 || !named(elements[0], "dict")) {
        parser.fail(top, "<plist> must hold exactly one <dict>");
        error = parser.error;
        return false;
    }
    // The top dict counts as depth 0 and its values as depth 1. If this fails, `out` may still
    // hold the entries read before the error.
    if (!parser.dict(elements[0], out, 0)) {
        error = parser.error;
        return false;
    }
    return true;
}

}  // namespace eng
