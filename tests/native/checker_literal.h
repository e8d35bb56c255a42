// The check of a rules text done character by character: 19 matchers
// advanced on every character, the keyword taken, then the structure step.
// Slow, but a direct reading of the rules; the block-wise CheckRules must
// give exactly the same lines.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "rules/checker.h"

namespace literal {

// chunks: (rule name, size) as the index lists them.
inline std::vector<std::string> Check(const std::string& text,
                                      const std::vector<std::pair<std::string, int>>& chunks) {
    std::vector<std::string> out;
    // These three outlive a chunk: reading goes on where the last rule stopped, line numbers run
    // through the whole text, and a comment or string left open in one rule still hides keywords
    // in the next.
    size_t pos = 0;
    long long NumLin = 0;
    int Anul = 0;
    for (const auto& chunk : chunks) {
        // Named copies, not a structured binding: lambdas capture them on every compiler.
        const std::string& name = chunk.first;
        const int size = chunk.second;
        // Matching restarts with each chunk, so a keyword cut by the edge is lost, and so is a CR
        // LF pair split there.
        int A[19] = {}, B[19] = {}, niv1[200], niv2[200], PIf = 0, Ret = 0, deep = 0;
        // Level 0 is the rule itself: -1 before Rule, 0 after it, 1 after EndRule. Above it, niv1
        // keeps the opener and niv2 the last keyword accepted in that block.
        niv1[0] = niv2[0] = -1;
        auto msg = [&](int t) {
            out.push_back(name + " : Line :" + std::to_string(NumLin) + " : " +
                          vs::kDebugMessage[t]);
        };
        // True while a conditional block still waits for its Then.
        auto cond = [](int s) { return s == 4 || s == 6 || s == 8 || s == 12; };
        auto condMsg = [&](int s) {
            if (s == 4) msg(8);
            if (s == 6) msg(9);
            if (s == 8) msg(20);
            if (s == 12) msg(10);
        };
        // A size of zero or less reads nothing, yet the closing lines below are still given.
        for (int n = 0; n < size && pos < text.size(); ++n) {
            char c = text[pos++];
            int PCom[19] = {};
            for (int j = 0; j < 19; ++j) {
                const char* w = vs::kKeyword[j];
                if (c == w[A[j]]) {
                    if (w[A[j] + 1] == 0)
                        PCom[j] = 1, A[j] = 0;
                    else
                        ++A[j];
                } else {
                    // The character that breaks a match is not tried as a new start, so "IIf"
                    // holds no If.
                    A[j] = 0;
                }
            }
            Ret = c == '\r' ? 1 : (c == '\n' && Ret == 1) ? 2 : 0;
            if (Ret == 2) ++NumLin;
            // ObsInst
            int K = -1;
            for (int j = 0; j < 19; ++j) {
                if (!PCom[j]) continue;
                PCom[j] = 0;
                // The end of a closer such as EndIf also completes its opener; only the closer may
                // count.
                if ((j == 2 || j == 4 || j == 6 || j == 8 || j == 12) && PCom[j + 1]) continue;
                // The next character may lie beyond the chunk. It leaves the If of IfOr to the
                // longer keyword; at the end of the text If is taken.
                if ((j == 4 || j == 5) && pos < text.size() &&
                    (text[pos] == 'O' || text[pos] == 'A' || text[pos] == 'X'))
                    continue;
                K = j;
                // Counted before comments are considered, so keywords inside comments and strings
                // still enter the totals compared at the end.
                if (j != 10 && j != 11) ++B[j];
            }
            // DebugError
            if (K == 14) Anul = 2;
            if (K == 16) Anul = 1;
            if (K == 17) Anul = Anul == 3 ? 0 : 3;
            if (Anul != 0) {
                if (K == 15 && Anul == 2) Anul = 0;
                if (Ret == 2 && Anul == 1) Anul = 0;
                continue;
            }
            bool opener = K == 2 || K == 4 || K == 6 || K == 8 || K == 12;
            bool closer = K == 3 || K == 5 || K == 7 || K == 9 || K == 13;
            // Past the last stack level only the depth is tracked, until as many closers as extra
            // openers have passed. Rule and EndRule are still judged.
            if (deep > 0 && K != 0 && K != 1) {
                deep += opener ? 1 : closer ? -1 : 0;
                continue;
            }
            int top = niv2[PIf], kind = niv1[PIf];
            auto pop = [&] { niv1[PIf] = niv2[PIf] = -1, --PIf; };
            if (K == 0) {
                if (PIf == 0 && top == -1)
                    niv2[0] = 0;
                else
                    msg(14);
            } else if (K == 1) {
                if (PIf == 0 && top == 0)
                    niv2[0] = 1;
                else
                    msg(16);
            } else if (opener) {
                // An opener inside a condition is reported and not pushed, so its closer will meet
                // the outer block.
                if (cond(top))
                    condMsg(top);
                else if (PIf == 199)
                    deep = 1, msg(24);
                else
                    ++PIf, niv1[PIf] = niv2[PIf] = K;
            } else if (K == 3) {
                if (top == 2)
                    pop();
                else
                    msg(1);
            } else if (K == 5 || K == 7 || K == 9) {
                if (top == 10 || top == 11) {
                    // A closer of the wrong kind is reported but still pops, which keeps one
                    // mistake from upsetting the outer levels.
                    if ((kind == 4 || kind == 6 || kind == 8) && K != kind + 1) msg(13);
                    pop();
                } else {
                    condMsg(kind == 12 ? -1 : kind);
                }
            } else if (K == 10) {
                if (cond(top))
                    niv2[PIf] = 10;
                else
                    msg(11);
            } else if (K == 11) {
                if (top == 10)
                    niv2[PIf] = 11;
                else
                    msg(12);
            } else if (K == 13) {
                if (top == 10 || top == 18)
                    pop();
                else
                    msg(10);
            } else if (K == 18) {
                if (top == 10)
                    niv2[PIf] = 18;
                else
                    msg(22);
            }
        }
        // Given for each chunk, even a faultless one, and before the totals.
        msg(19);
        if (B[0] == 0) msg(17);
        if (B[1] == 0) msg(18);
        // Each row holds opener, closer, the message for too many openers and the one for too many
        // closers. Row order is output order.
        const int pairs[5][4] = {
            {2, 3, 0, 1}, {4, 5, 2, 3}, {6, 7, 4, 5}, {12, 13, 6, 7}, {8, 9, 23, 21}};
        for (const auto& p : pairs) {
            if (B[p[0]] > B[p[1]]) msg(p[2]);
            if (B[p[0]] < B[p[1]]) msg(p[3]);
        }
    }
    return out;
}

}  // namespace literal
