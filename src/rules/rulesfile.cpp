#include "rules/rulesfile.h"

#include <algorithm>
#include <cstring>

#include "core/paths.h"
#include "core/safefile.h"

namespace vs {

void PutRuleType(ByteWriter& w, const rule_type& r) {
    w.I32(r.size);
    w.I32(r.num);
    w.Field(r.name, kPathField);
    w.I32(r.bor);
}

std::vector<rule_type> ReadRuleIndex(const Bytes& b) {
    std::vector<rule_type> v;
    ByteReader rd(b);
    while (rd.Remaining() >= kRuleTypeSize) {
        rule_type r;
        rd.I32(r.size);
        rd.I32(r.num);
        rd.Field(r.name, kPathField);
        rd.I32(r.bor);
        v.push_back(std::move(r));
    }
    return v;
}

std::string RuleIndexName(std::string_view rulesPath) {
    return Companion(rulesPath, ".siz");
}

void RecoverRules(const std::string& rulesPath, const std::string& indexPath) {
    RecoverTogether({indexPath, rulesPath});
}

ptrdiff_t FindStr(const char* name, const char* text, ptrdiff_t len, ptrdiff_t ini,
                  ptrdiff_t* resume) {
    if (resume) *resume = std::max(ini, len);
    // With nothing matched, only the first character of name changes
    // anything: the search jumps from one to the next.
    for (ptrdiff_t p = ini; p < len;) {
        auto* hit = static_cast<const char*>(std::memchr(text + p, name[0], size_t(len - p)));
        if (!hit) return -1;
        const ptrdiff_t start = hit - text;
        ptrdiff_t k = 1;
        p = start + 1;
        while (name[k] != '\0' && p < len && text[p] == name[k]) ++p, ++k;
        if (name[k] == '\0') return start;
        if (p == len) {
            if (resume) *resume = start;  // cut short by the end
            return -1;
        }
        ++p;  // the character that broke the match is not tried again
    }
    return -1;
}

void InsText(char* text, const char* buf, ptrdiff_t pos, ptrdiff_t len, int ret) {
    size_t n = std::strlen(buf);
    size_t shift = n + (ret == 1 ? 2 : 0);
    std::memmove(text + pos + shift, text + pos, size_t(len - pos) + 1);
    std::memcpy(text + pos, buf, n);
    if (ret == 1) {
        text[pos + n] = '\r';
        text[pos + n + 1] = '\n';
    }
}

namespace {
constexpr size_t kFlushAt = 64 * 1024;
}  // namespace

RuleIndexWriter::RuleIndexWriter(const std::string& path, Reporter& rep, const std::string& token)
    : rep_(rep) {
    buf_.Reserve(kFlushAt + kRuleTypeSize);
    err_ = file_.Open(path, token);
    if (err_) rep_.GetErr(err_);
}

// An index never closed is abandoned: the old one stays.
RuleIndexWriter::~RuleIndexWriter() = default;

void RuleIndexWriter::Add(long long size, long long number) {
    if (err_) return;
    rule_type r;
    r.size = static_cast<int32_t>(size);
    r.num = static_cast<int32_t>(number);
    r.name = "Rule " + std::to_string(number);
    PutRuleType(buf_, r);
    if (buf_.bytes().size() >= kFlushAt) Flush();
}

// The buffer is kept from one flush to the next: a fresh one each time made
// the heap grow and shrink again, with page faults and TLB flushes.
void RuleIndexWriter::Flush() {
    file_.Write(buf_.bytes().data(), buf_.bytes().size());
    buf_.Clear();
}

int RuleIndexWriter::Finish() {
    if (finished_) return err_;
    finished_ = true;
    if (err_) return err_;
    Flush();
    err_ = file_.Finish();
    if (err_) rep_.GetErr(err_);
    return err_;
}

int RuleIndexWriter::Close() {
    if (closed_) return err_;
    if (Finish()) return err_;
    closed_ = true;
    err_ = file_.Place();
    if (err_) rep_.GetErr(err_);
    return err_;
}

}  // namespace vs
