// The page's JSON against its schema (src/explorer/page.schema.json): real
// answers of explorer::Page, of a whole session and of lists gone wrong,
// decoded and checked field by field, each object holding exactly the
// fields its schema names, each of its type.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "explorer/page.h"
#include "list.h"
#include "page_schema.h"  // kPageSchema, made by the build from the schema
#include "trace/nodes.h"
#include "trace/trace.h"

namespace {

// A JSON value, decoded.
struct Json {
    enum class Type { kNull, kBoolean, kNumber, kString, kArray, kObject } type = Type::kNull;
    bool boolean = false;
    std::string text;  // a string, or a number as written
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> fields;  // in the order written

    [[nodiscard]] const Json* field(const std::string& name) const {
        for (const auto& [key, value] : fields) {
            if (key == name) return &value;
        }
        return nullptr;
    }
};

// Decodes JSON text, or says where it is not JSON.
class Decoder {
public:
    explicit Decoder(const std::string& text) : text_(text) {}

    Json decode() {
        Json value = next();
        space();
        if (at_ != text_.size()) fail("text after the value");
        return value;
    }

    [[nodiscard]] const std::string& error() const { return error_; }

private:
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at " + std::to_string(at_);
        at_ = text_.size();
    }
    void space() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) {
            ++at_;
        }
    }
    bool take(char c) {
        space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool word(const char* w) {
        const std::string expected(w);
        if (text_.compare(at_, expected.size(), expected) != 0) return false;
        at_ += expected.size();
        return true;
    }
    std::string string() {
        std::string out;
        if (!take('"')) fail("no string");
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character in a string");
            if (c == '\\' && at_ < text_.size()) {
                c = text_[at_++];
                if (c == 'n') c = '\n';
                if (c == 'u') {
                    // Only the escapes the page writes: \u00XX.
                    out += static_cast<char>(std::stoi(text_.substr(at_ + 2, 2), nullptr, 16));
                    at_ += 4;
                    continue;
                }
            }
            out += c;
        }
        if (!take('"')) fail("a string not ended");
        return out;
    }
    Json next() {
        space();
        if (at_ >= text_.size()) {
            fail("no value");
            return {};
        }
        if (text_[at_] == '{') return object();
        if (text_[at_] == '[') return array();
        Json value;
        if (text_[at_] == '"') {
            value.type = Json::Type::kString;
            value.text = string();
        } else if (word("true") || word("false")) {
            value.type = Json::Type::kBoolean;
            value.boolean = text_.compare(at_ - 4, 4, "true") == 0;
        } else if (!word("null")) {
            value = number();
        }
        return value;
    }
    Json object() {
        Json value;
        value.type = Json::Type::kObject;
        ++at_;
        while (!take('}') && error_.empty()) {
            if (!value.fields.empty() && !take(',')) fail("no comma between fields");
            space();
            std::string key = string();
            if (!take(':')) fail("no colon after a key");
            value.fields.emplace_back(std::move(key), next());
        }
        return value;
    }
    Json array() {
        Json value;
        value.type = Json::Type::kArray;
        ++at_;
        while (!take(']') && error_.empty()) {
            if (!value.items.empty() && !take(',')) fail("no comma between items");
            value.items.push_back(next());
        }
        return value;
    }
    Json number() {
        Json value;
        value.type = Json::Type::kNumber;
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) != 0)
            ++at_;
        value.text = text_.substr(start, at_ - start);
        if (value.text.empty() || value.text == "-") fail("not a value");
        return value;
    }

    const std::string& text_;
    std::size_t at_ = 0;
    std::string error_;
};

// `parts`, one after another.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

Json decoded(const std::string& text) {
    Decoder decoder(text);
    Json value = decoder.decode();
    EXPECT_EQ(decoder.error(), "") << text;
    return value;
}

// Checks values against the schema, noting each fault with its path, and
// which kinds of change it has seen.
class Schema {
public:
    Schema() : schema_(decoded(kPageSchema)) {}

    void check(const Json& value, const std::string& type, const std::string& path) {
        if (!matches(value, type, path)) faults_.push_back(joined({path, ": not ", type}));
    }

    [[nodiscard]] const std::vector<std::string>& faults() const { return faults_; }
    [[nodiscard]] const std::set<std::string>& kindsSeen() const { return kinds_; }
    [[nodiscard]] const std::set<std::string>& fieldsSeen() const { return seen_; }

    // The names of the objects the schema defines.
    [[nodiscard]] std::vector<std::string> objects() const {
        std::vector<std::string> names;
        for (const auto& [name, definition] : schema_.fields) {
            if (definition.type == Json::Type::kObject) names.push_back(name);
        }
        return names;
    }

private:
    // Whether `value` is of `type` ("integer|null", "[node]", "{string}"),
    // noting the faults inside an object of the schema.
    bool matches(const Json& value, const std::string& type, const std::string& path) {
        // The types joined by | outside brackets, each tried in turn.
        int depth = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= type.size(); ++i) {
            if (i < type.size() && (type[i] == '[' || type[i] == '{')) ++depth;
            if (i < type.size() && (type[i] == ']' || type[i] == '}')) --depth;
            if (i < type.size() && (type[i] != '|' || depth > 0)) continue;
            if (matchesOne(value, type.substr(start, i - start), path)) return true;
            start = i + 1;
        }
        return false;
    }

    bool matchesOne(const Json& value, const std::string& type, const std::string& path) {
        using Type = Json::Type;
        if (type == "string") return value.type == Type::kString;
        if (type == "integer") return value.type == Type::kNumber;
        if (type == "boolean") return value.type == Type::kBoolean;
        if (type == "null") return value.type == Type::kNull;
        if (type.front() == '[') return matchesArray(value, type.substr(1, type.size() - 2), path);
        if (type.front() == '{') return matchesMap(value, type.substr(1, type.size() - 2), path);
        if (type == "change") {
            const Json* kind = value.field("kind");
            if (value.type != Type::kObject || kind == nullptr) return false;
            kinds_.insert(kind->text);
            return matchesOne(value, joined({"change.", kind->text}), path);
        }
        const Json* definition = schema_.field(type);
        if (definition == nullptr) return value.type == Type::kString && value.text == type;
        return value.type == Type::kObject && matchesObject(value, type, *definition, path);
    }

    bool matchesArray(const Json& value, const std::string& of, const std::string& path) {
        if (value.type != Json::Type::kArray) return false;
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            check(value.items[i], of, joined({path, "[", std::to_string(i), "]"}));
        }
        return true;
    }

    // An object whose keys are numbers, each value of type `of`.
    bool matchesMap(const Json& value, const std::string& of, const std::string& path) {
        if (value.type != Json::Type::kObject) return false;
        const bool numbers =
            std::all_of(value.fields.begin(), value.fields.end(), [](const auto& f) {
                return !f.first.empty() &&
                       f.first.find_first_not_of("0123456789") == std::string::npos;
            });
        for (const auto& [key, item] : value.fields) check(item, of, joined({path, "[", key, "]"}));
        return numbers;
    }

    // An object of the schema's `type`: each field it names (but those
    // that may be left out) of its type, and no other.
    bool matchesObject(const Json& value, const std::string& type, const Json& definition,
                       const std::string& path) {
        for (const auto& [name, declared] : definition.fields) {
            const bool optional = name.back() == '?';
            const std::string field = optional ? name.substr(0, name.size() - 1) : name;
            const Json* got = value.field(field);
            if (got == nullptr) {
                if (!optional) note(path, field, ": missing");
                continue;
            }
            seen_.insert(joined({type, ".", field}));
            check(*got, declared.text.substr(0, declared.text.find(": ")),
                  joined({path, ".", field}));
        }
        for (const auto& [name, got] : value.fields) {
            if (definition.field(name) == nullptr && definition.field(name + "?") == nullptr) {
                note(path, name, ": not in the schema");
            }
        }
        return true;
    }

    // Notes the fault `what` of the field `field` at `path`.
    void note(const std::string& path, const std::string& field, const char* what) {
        faults_.push_back(joined({path, ".", field, what}));
    }

    Json schema_;
    std::vector<std::string> faults_;
    std::set<std::string> kinds_;
    std::set<std::string> seen_;
};

// Each test starts on an empty list, so that node numbers start at 1.
class PageSchema : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    // Runs each of `lines`, checking its answer and the list after it, and
    // noting the kind of each stop.
    void run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            const Json answer = decoded(page_.run(line));
            schema_.check(answer, "answer", line);
            const Json* stop = answer.field("stop");
            if (stop != nullptr && stop->field("kind") != nullptr) {
                stopKinds_.insert(stop->field("kind")->text);
            }
            schema_.check(decoded(explorer::Page::list()), "list", std::string(line) + " (list)");
        }
    }

    explorer::Page page_;
    Schema schema_;
    std::set<std::string> stopKinds_;
};

TEST_F(PageSchema, ASessionsAnswersAndListsHoldExactlyTheirFields) {
    run({"kanan 40", "kanan 12", "jejak", "kiri 7", "kanan 22", "kiri 7", "cari 12", "cari 99",
         "tampil", "bantuan", "kanan x", "hapus", "kanan 5", "keluar"});
    EXPECT_EQ(schema_.faults(), std::vector<std::string>{});
    for (const char* kind : {"made", "written", "read", "pointers", "deleted"}) {
        EXPECT_EQ(schema_.kindsSeen().count(kind), 1U) << kind;
    }
#ifdef ANTRIAN_WALK_SHOWN
    for (const char* kind : {"local", "number", "compare"}) {
        EXPECT_EQ(schema_.kindsSeen().count(kind), 1U) << kind;
    }
#endif
}

// Lists gone wrong between two commands: a link never written, a circle,
// HEAD's prev not null, and a node HEAD no longer reaches, each run with
// the trace off and on. Their stops, faults and last steps hold their
// fields too.
TEST_F(PageSchema, StopsFaultsAndLastStepsHoldExactlyTheirFields) {
    run({"kanan 40", "kanan 12", "kanan 7"});
    Node* const forty = HEAD;
    Node* const twelve = forty->next;
    Node* const seven = TAIL;
    twelve->next = trace::unwrittenLink();
    run({"cari 99", "jejak", "cari 99", "jejak"});
    twelve->next = forty;
    run({"cari 99", "jejak", "cari 99", "jejak"});
    twelve->next = seven;
    forty->prev = seven;
    run({"kanan 5", "jejak", "kanan 6", "jejak"});
    forty->prev = nullptr;
    forty->next = seven;
    run({"jejak", "kiri 1", "jejak"});
    forty->next = twelve;
    EXPECT_EQ(schema_.faults(), std::vector<std::string>{});
    for (const char* field :
         {"stop.kind", "stop.text", "stop.line", "lastStep.lines", "fault.kind", "fault.line"}) {
        EXPECT_EQ(schema_.fieldsSeen().count(field), 1U) << field;
    }
    EXPECT_EQ(stopKinds_, (std::set<std::string>{"unwrittenLink", "walkRepeats"}));
}

// A field the page writes and the schema does not name, or one it names
// and the page leaves out, is a fault of its own.
TEST(PageSchemaCheck, NamesAFieldMissingAndOneNotInTheSchema) {
    Schema schema;
    schema.check(decoded(R"({"number":1,"value":2})"), "pointer", "p");
    schema.check(decoded(R"({"from":1,"to":2,"via":3})"), "circle", "c");
    EXPECT_EQ(schema.faults(),
              (std::vector<std::string>{"p.name: missing", "c.via: not in the schema"}));
}

}  // namespace
