#include "compiler/tablegen/lalrGenerator.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace lalr {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool isNonterminalName(const std::string& s) {
    return !s.empty() && ((s[0] >= 'a' && s[0] <= 'z') || s[0] == '$');
}

}  // namespace

bool readGrammar(const std::string& text, Grammar& g, std::string& error) {
    g = Grammar{};
    std::unordered_map<std::string, int> index;
    std::unordered_map<std::string, std::pair<int, Assoc>> precOnly;  // %prec pseudo tokens
    auto symbolOf = [&](const std::string& name) -> int {
        auto it = index.find(name);
        if (it != index.end()) return it->second;
        if (!isNonterminalName(name)) return -1;
        Symbol s;
        s.name = name;
        g.symbols.push_back(s);
        index[name] = int(g.symbols.size()) - 1;
        return int(g.symbols.size()) - 1;
    };
    int level = 0;
    std::string startName;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // "rule => group action": the grammar action bound to the rule, by name.
        std::string bound;
        if (size_t at = line.find(" => "); at != std::string::npos) {
            bound = line.substr(at + 4);
            line.resize(at);
        }
        auto words = splitWords(line);
        if (!bound.empty() && (words.empty() || words[0][0] < '0' || words[0][0] > '9'))
            return fail("an action is bound only to a rule");
        if (words.empty() || words[0][0] == '#') continue;
        const std::string& head = words[0];
        if (head == "%token") {
            if (words.size() != 3) return fail("%token takes a symbol and a number");
            if (index.count(words[1])) return fail("token declared twice: " + words[1]);
            Symbol s;
            s.name = words[1];
            s.terminal = true;
            s.token = std::atoi(words[2].c_str());
            g.symbols.push_back(s);
            index[s.name] = int(g.symbols.size()) - 1;
        } else if (head == "%left" || head == "%right" || head == "%nonassoc") {
            ++level;
            Assoc a = head == "%left" ? Assoc::left : head == "%right" ? Assoc::right : Assoc::nonassoc;
            for (size_t i = 1; i < words.size(); ++i) {
                auto it = index.find(words[i]);
                if (it != index.end() && g.symbols[it->second].terminal) {
                    g.symbols[it->second].precedence = level;
                    g.symbols[it->second].assoc = a;
                } else {
                    precOnly[words[i]] = {level, a};
                }
            }
        } else if (head == "%start") {
            if (words.size() != 2) return fail("%start takes one symbol");
            startName = words[1];
        } else {
            // number lhs : rhs... [%prec X]
            if (words.size() < 4 || words[2] != ":") return fail("malformed rule");
            int number = std::atoi(head.c_str());
            if (number != int(g.rules.size())) return fail("rule out of order: " + head);
            Rule r;
            r.number = number;
            if (!bound.empty()) {
                std::istringstream b(bound);
                b >> r.actionGroup >> std::ws;
                std::getline(b, r.action);
                while (!r.action.empty() && r.action.back() == ' ') r.action.pop_back();
                if (r.action.empty()) return fail("an action needs a group and a name");
            }
            if (!isNonterminalName(words[1])) return fail("left side must be a nonterminal");
            r.lhs = symbolOf(words[1]);
            size_t end = words.size();
            for (size_t i = 3; i < words.size(); ++i) {
                if (words[i] == "%prec") {
                    if (i + 2 != words.size()) return fail("%prec takes one symbol at the end");
                    auto p = precOnly.find(words[i + 1]);
                    if (p != precOnly.end()) {
                        r.precedence = p->second.first;
                        r.assoc = p->second.second;
                    } else {
                        auto it = index.find(words[i + 1]);
                        if (it == index.end() || !g.symbols[it->second].terminal)
                            return fail("unknown %prec symbol " + words[i + 1]);
                        r.precedence = g.symbols[it->second].precedence;
                        r.assoc = g.symbols[it->second].assoc;
                    }
                    end = i;
                    break;
                }
            }
            if (!(end == 4 && words[3] == "nothing")) {
                for (size_t i = 3; i < end; ++i) {
                    int s = symbolOf(words[i]);
                    if (s < 0) return fail("undeclared token " + words[i]);
                    r.rhs.push_back(s);
                }
            }
            if (r.precedence == 0) {
                for (int s : r.rhs)
                    if (g.symbols[s].terminal && g.symbols[s].precedence) {
                        r.precedence = g.symbols[s].precedence;
                        r.assoc = g.symbols[s].assoc;
                    }
            }
            g.rules.push_back(r);
        }
    }
    if (g.rules.empty()) return fail("no rules");
    g.acceptSymbol = g.rules[0].lhs;
    auto find = [&](const char* n) { auto it = index.find(n); return it == index.end() ? -1 : it->second; };
    g.startSymbol = startName.empty() ? -1 : find(startName.c_str());
    g.endSymbol = find("END");
    g.errorSymbol = find("error");
    if (g.startSymbol < 0 || g.endSymbol < 0 || g.errorSymbol < 0) return fail("missing start, END or error");
    const Rule& r0 = g.rules[0];
    if (r0.rhs.size() != 2 || r0.rhs[0] != g.startSymbol || r0.rhs[1] != g.endSymbol)
        return fail("rule 0 must be: $accept : start END");
    std::vector<bool> hasRule(g.symbols.size());
    for (auto& r : g.rules) hasRule[r.lhs] = true;
    for (size_t s = 0; s < g.symbols.size(); ++s)
        if (!g.symbols[s].terminal && !hasRule[s]) {
            error = "nonterminal without rules: " + g.symbols[s].name;
            return false;
        }
    return true;
}

namespace {

// A lookahead set over the dense terminal numbers, with one extra bit for the propagation marker.
struct Bits {
    std::vector<uint64_t> w;
    explicit Bits(size_t n = 0) : w((n + 63) / 64) {}
    void set(int i) { w[i >> 6] |= uint64_t(1) << (i & 63); }
    bool test(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
    void reset(int i) { w[i >> 6] &= ~(uint64_t(1) << (i & 63)); }
    bool merge(const Bits& o) {
        bool changed = false;
        for (size_t k = 0; k < w.size(); ++k) {
            uint64_t n = w[k] | o.w[k];
            if (n != w[k]) { w[k] = n; changed = true; }
        }
        return changed;
    }
    bool any() const { for (auto x : w) if (x) return true; return false; }
};

class Builder {
public:
    Builder(const Grammar& g) : g_(g) {}
    bool run(Tables& t, std::string& error);

private:
    const Grammar& g_;
    int nTerm_ = 0, nNonterm_ = 0, marker_ = 0;
    std::vector<int> term_, nonterm_;        // symbol -> dense index, -1 otherwise
    std::vector<int> termSymbol_;            // dense terminal -> symbol
    std::vector<int> ntSymbol_;              // dense nonterminal -> symbol
    std::vector<std::vector<int>> rulesOf_;  // dense nonterminal -> rules
    std::vector<int> itemBase_;              // rule -> first item id
    std::vector<int> itemRule_, itemDot_;
    std::vector<bool> nullable_;
    std::vector<Bits> first_;

    struct State {
        std::vector<int> kernel;
        int symbol = -1;                      // entering symbol
        std::map<int, int> gotos;             // symbol -> state
        std::vector<int> closureNts;          // dense nonterminals in the closure
        bool accepts = false;
    };
    std::vector<State> states_;
    std::vector<std::vector<Bits>> la_;       // per state, per kernel item

    int symbolAfter(int item) const {
        const Rule& r = g_.rules[itemRule_[item]];
        int d = itemDot_[item];
        return d < int(r.rhs.size()) ? r.rhs[d] : -1;
    }
    void computeFirst();
    void closureNonterminals(const std::vector<int>& kernel, std::vector<int>& out) const;
    void buildStates();
    int kernelIndex(int state, int item) const {
        const auto& k = states_[state].kernel;
        auto it = std::lower_bound(k.begin(), k.end(), item);
        return int(it - k.begin());
    }
    // First set of rhs[from..] of a rule; returns whether that tail is nullable.
    bool firstOfTail(const Rule& r, size_t from, Bits& out) const;
    void closureLookaheads(int state, const std::vector<Bits>& kernelLa, std::vector<Bits>& ntLa) const;
    void computeLookaheads();
    std::string describe(int item) const;
};

void Builder::computeFirst() {
    nullable_.assign(nNonterm_, false);
    first_.assign(nNonterm_, Bits(nTerm_ + 1));
    bool changed = true;
    while (changed) {
        changed = false;
        for (auto& r : g_.rules) {
            int a = nonterm_[r.lhs];
            Bits f(nTerm_ + 1);
            bool nul = firstOfTail(r, 0, f);
            if (first_[a].merge(f)) changed = true;
            if (nul && !nullable_[a]) { nullable_[a] = true; changed = true; }
        }
    }
}

bool Builder::firstOfTail(const Rule& r, size_t from, Bits& out) const {
    for (size_t i = from; i < r.rhs.size(); ++i) {
        int s = r.rhs[i];
        if (term_[s] >= 0) { out.set(term_[s]); return false; }
        int n = nonterm_[s];
        out.merge(first_[n]);
        if (!nullable_[n]) return false;
    }
    return true;
}

void Builder::closureNonterminals(const std::vector<int>& kernel, std::vector<int>& out) const {
    std::vector<bool> seen(nNonterm_);
    out.clear();
    auto add = [&](int sym) {
        if (sym < 0 || nonterm_[sym] < 0) return;
        int n = nonterm_[sym];
        if (!seen[n]) { seen[n] = true; out.push_back(n); }
    };
    for (int it : kernel) add(symbolAfter(it));
    for (size_t k = 0; k < out.size(); ++k)
        for (int r : rulesOf_[out[k]]) add(symbolAfter(itemBase_[r]));
}

void Builder::buildStates() {
    std::map<std::vector<int>, int> index;
    State s0;
    s0.kernel = {itemBase_[0]};
    index[s0.kernel] = 0;
    states_.push_back(s0);
    for (size_t s = 0; s < states_.size(); ++s) {
        closureNonterminals(states_[s].kernel, states_[s].closureNts);
        std::vector<int> items = states_[s].kernel;
        for (int n : states_[s].closureNts)
            for (int r : rulesOf_[n]) items.push_back(itemBase_[r]);
        // Transitions in order of first appearance, so numbering is stable.
        std::vector<int> order;
        std::map<int, std::vector<int>> next;
        for (int it : items) {
            int x = symbolAfter(it);
            if (x < 0) continue;
            if (itemRule_[it] == 0 && x == g_.endSymbol) { states_[s].accepts = true; continue; }
            auto& v = next[x];
            if (v.empty()) order.push_back(x);
            v.push_back(it + 1);
        }
        for (int x : order) {
            auto k = next[x];
            std::sort(k.begin(), k.end());
            k.erase(std::unique(k.begin(), k.end()), k.end());
            auto found = index.find(k);
            int target;
            if (found == index.end()) {
                target = int(states_.size());
                index[k] = target;
                State ns;
                ns.kernel = k;
                ns.symbol = x;
                states_.push_back(ns);
            } else {
                target = found->second;
            }
            states_[s].gotos[x] = target;
        }
    }
}

// Lookaheads of the closure's nonterminals, given the lookaheads of the kernel items.
void Builder::closureLookaheads(int state, const std::vector<Bits>& kernelLa, std::vector<Bits>& ntLa) const {
    const State& st = states_[state];
    std::vector<int> work;
    std::vector<bool> queued(nNonterm_);
    auto addTo = [&](int n, const Bits& b) {
        if (ntLa[n].merge(b) && !queued[n]) { queued[n] = true; work.push_back(n); }
    };
    for (size_t i = 0; i < st.kernel.size(); ++i) {
        int it = st.kernel[i];
        int x = symbolAfter(it);
        if (x < 0 || nonterm_[x] < 0) continue;
        Bits f(nTerm_ + 1);
        if (firstOfTail(g_.rules[itemRule_[it]], itemDot_[it] + 1, f)) f.merge(kernelLa[i]);
        addTo(nonterm_[x], f);
    }
    while (!work.empty()) {
        int n = work.back();
        work.pop_back();
        queued[n] = false;
        for (int r : rulesOf_[n]) {
            const Rule& rule = g_.rules[r];
            if (rule.rhs.empty() || nonterm_[rule.rhs[0]] < 0) continue;
            Bits f(nTerm_ + 1);
            if (firstOfTail(rule, 1, f)) f.merge(ntLa[n]);
            addTo(nonterm_[rule.rhs[0]], f);
        }
    }
}

void Builder::computeLookaheads() {
    la_.resize(states_.size());
    for (size_t s = 0; s < states_.size(); ++s) la_[s].assign(states_[s].kernel.size(), Bits(nTerm_ + 1));
    struct Link { int fromState, fromItem, toState, toItem; };
    std::vector<std::vector<std::pair<int, int>>> propagate;  // flattened kernel item -> targets
    std::vector<int> kernelOffset(states_.size() + 1);
    for (size_t s = 0; s < states_.size(); ++s) kernelOffset[s + 1] = kernelOffset[s] + int(states_[s].kernel.size());
    propagate.resize(kernelOffset.back());

    std::vector<Bits> ntLa(nNonterm_, Bits(nTerm_ + 1));
    for (size_t s = 0; s < states_.size(); ++s) {
        const State& st = states_[s];
        for (size_t i = 0; i < st.kernel.size(); ++i) {
            if (symbolAfter(st.kernel[i]) < 0) continue;
            std::vector<Bits> kla(st.kernel.size(), Bits(nTerm_ + 1));
            kla[i].set(marker_);
            for (int n : st.closureNts) ntLa[n] = Bits(nTerm_ + 1);
            closureLookaheads(int(s), kla, ntLa);
            auto pass = [&](int item, const Bits& l) {
                int x = symbolAfter(item);
                if (x < 0) return;
                auto g = st.gotos.find(x);
                if (g == st.gotos.end()) return;  // the accept item's END
                int t = g->second;
                int j = kernelIndex(t, item + 1);
                Bits spont = l;
                if (spont.test(marker_)) {
                    spont.reset(marker_);
                    propagate[kernelOffset[s] + i].push_back({t, j});
                }
                la_[t][j].merge(spont);
            };
            pass(st.kernel[i], kla[i]);
            for (int n : st.closureNts)
                for (int r : rulesOf_[n]) pass(itemBase_[r], ntLa[n]);
        }
    }
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t s = 0; s < states_.size(); ++s)
            for (size_t i = 0; i < states_[s].kernel.size(); ++i)
                for (auto [t, j] : propagate[kernelOffset[s] + i])
                    if (la_[t][j].merge(la_[s][i])) changed = true;
    }
}

std::string Builder::describe(int item) const {
    const Rule& r = g_.rules[itemRule_[item]];
    std::string s = std::to_string(r.number) + " " + g_.symbols[r.lhs].name + " :";
    for (size_t i = 0; i <= r.rhs.size(); ++i) {
        if (int(i) == itemDot_[item]) s += " .";
        if (i < r.rhs.size()) s += " " + g_.symbols[r.rhs[i]].name;
    }
    return s;
}

bool Builder::run(Tables& t, std::string& error) {
    term_.assign(g_.symbols.size(), -1);
    nonterm_.assign(g_.symbols.size(), -1);
    // The accept symbol is nonterminal 0, the others follow in order of their first rule.
    for (auto& r : g_.rules)
        if (nonterm_[r.lhs] < 0) { nonterm_[r.lhs] = nNonterm_++; ntSymbol_.push_back(r.lhs); }
    for (size_t s = 0; s < g_.symbols.size(); ++s)
        if (g_.symbols[s].terminal) { term_[s] = nTerm_++; termSymbol_.push_back(int(s)); }
    marker_ = nTerm_;
    rulesOf_.resize(nNonterm_);
    for (auto& r : g_.rules) rulesOf_[nonterm_[r.lhs]].push_back(r.number);
    for (auto& r : g_.rules) {
        itemBase_.push_back(int(itemRule_.size()));
        for (size_t d = 0; d <= r.rhs.size(); ++d) { itemRule_.push_back(r.number); itemDot_.push_back(int(d)); }
    }
    computeFirst();
    buildStates();
    computeLookaheads();

    const int nStates = int(states_.size());
    if (nStates > 32000) { error = "too many states"; return false; }
    t = Tables{};
    t.stateCount = nStates;
    t.nonterminalCount = nNonterm_;
    for (int n = 0; n < nNonterm_; ++n) t.nonterminalNames.push_back(g_.symbols[ntSymbol_[n]].name);

    // Per-state actions on terminals: shift target (>0 as target+1 internally), reduce, error, accept.
    constexpr int kError = 0, kAccept = -1;
    struct Row {
        std::map<int, int> shifts;   // token -> state
        std::map<int, int> lookahead; // token -> action: rule number (>0), 0 error, -1 accept
    };
    std::vector<Row> rows(nStates);
    std::vector<Bits> ntLa(nNonterm_, Bits(nTerm_ + 1));
    for (int s = 0; s < nStates; ++s) {
        const State& st = states_[s];
        Row& row = rows[s];
        t.stateDescriptions.push_back(describe(st.kernel[0]));
        for (auto [x, target] : st.gotos)
            if (term_[x] >= 0) row.shifts[g_.symbols[x].token] = target;
        // Reductions: completed kernel items and empty rules of the closure.
        std::map<int, std::vector<int>> reduces;  // token -> rules
        for (size_t i = 0; i < st.kernel.size(); ++i) {
            int it = st.kernel[i];
            if (symbolAfter(it) >= 0) continue;
            for (int k = 0; k < nTerm_; ++k)
                if (la_[s][i].test(k)) reduces[g_.symbols[termSymbol_[k]].token].push_back(itemRule_[it]);
        }
        bool hasEmpty = false;
        for (int n : st.closureNts)
            for (int r : rulesOf_[n]) if (g_.rules[r].rhs.empty()) hasEmpty = true;
        if (hasEmpty) {
            for (int n : st.closureNts) ntLa[n] = Bits(nTerm_ + 1);
            closureLookaheads(s, la_[s], ntLa);
            for (int n : st.closureNts)
                for (int r : rulesOf_[n])
                    if (g_.rules[r].rhs.empty())
                        for (int k = 0; k < nTerm_; ++k)
                            if (ntLa[n].test(k)) reduces[g_.symbols[termSymbol_[k]].token].push_back(r);
        }
        if (st.accepts) row.lookahead[g_.symbols[g_.endSymbol].token] = kAccept;
        for (auto& [tok, rs] : reduces) {
            std::sort(rs.begin(), rs.end());
            rs.erase(std::unique(rs.begin(), rs.end()), rs.end());
            int rule = rs[0];
            for (size_t k = 1; k < rs.size(); ++k)
                t.conflicts.push_back({Conflict::reduceReduce, s, tok, rule, rs[k], -rule});
            auto sh = row.shifts.find(tok);
            if (sh == row.shifts.end()) {
                if (!row.lookahead.count(tok)) row.lookahead[tok] = rule;
                continue;
            }
            const Rule& r = g_.rules[rule];
            int tokSym = -1;
            for (int k = 0; k < nTerm_; ++k)
                if (g_.symbols[termSymbol_[k]].token == tok) tokSym = termSymbol_[k];
            const Symbol& ts = g_.symbols[tokSym];
            if (r.precedence && ts.precedence) {
                int action;
                if (ts.precedence > r.precedence || (ts.precedence == r.precedence && ts.assoc == Assoc::right)) {
                    action = sh->second;
                } else if (ts.precedence < r.precedence || ts.assoc == Assoc::left) {
                    row.shifts.erase(sh);
                    row.lookahead[tok] = rule;
                    action = -rule;
                } else {
                    row.shifts.erase(sh);
                    row.lookahead[tok] = kError;
                    action = 0;
                }
                t.conflicts.push_back({Conflict::byPrecedence, s, tok, rule, -1, action});
            } else {
                t.conflicts.push_back({Conflict::shiftPreferred, s, tok, rule, -1, sh->second});
            }
        }
    }

    // Defaults and the exception list. Only a state without shifts whose every lookahead
    // reduces by one rule reduces by default, without reading a token. Every other state
    // reduces only on the lookaheads of its rules, so that a syntax error is detected in the
    // state where it occurs, before any reduction: error recovery then resumes right there
    // (in a call's argument list, say) instead of in an outer construct that no following
    // token fits. Pairs are sorted by token.
    t.defaultAction.assign(nStates, 0);
    t.exceptionStart.assign(nStates, -1);
    t.exceptionPairs.assign(nStates, 0);
    for (int s = 0; s < nStates; ++s) {
        const Row& row = rows[s];
        int single = -1;
        for (auto [tok, a] : row.lookahead) {
            if (a <= 0 || (single >= 0 && a != single)) { single = 0; break; }
            single = a;
        }
        if (row.shifts.empty() && single > 0) {
            t.defaultAction[s] = int16_t(single);
            continue;
        }
        bool any = false;
        for (auto [tok, a] : row.lookahead) if (a != 0) any = true;
        if (!any) continue;  // error on everything that is not shifted
        t.defaultAction[s] = -2;
        t.exceptionStart[s] = int16_t(t.exceptions.size());
        if (t.exceptions.size() > 30000) { error = "exception list too large"; return false; }
        t.exceptions.push_back(-1);
        t.exceptions.push_back(int16_t(s));
        for (auto [tok, a] : row.lookahead)
            if (a != 0) {
                t.exceptions.push_back(int16_t(tok));
                t.exceptions.push_back(int16_t(a));
                ++t.exceptionPairs[s];
            }
        t.exceptions.push_back(-2);
        t.exceptions.push_back(0);
    }

    // Entering symbol of each state: a token number, or minus the nonterminal number.
    t.check.assign(nStates, 0);
    for (int s = 0; s < nStates; ++s) {
        int x = states_[s].symbol;
        t.check[s] = x < 0 ? -1000 : term_[x] >= 0 ? int16_t(g_.symbols[x].token) : int16_t(-nonterm_[x]);
    }

    // Packing: shift rows first (largest first), then the goto columns.
    std::vector<int> table;
    std::vector<bool> used;
    auto slot = [&](int i) -> int& {
        if (i >= int(table.size())) { table.resize(i + 1, -1); used.resize(i + 1, false); }
        return table[i];
    };
    t.actionBase.assign(nStates, -1000);
    std::vector<int> order;
    for (int s = 0; s < nStates; ++s) if (!rows[s].shifts.empty()) order.push_back(s);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rows[a].shifts.size() > rows[b].shifts.size(); });
    std::map<std::map<int, int>, int> placedRows;
    std::vector<bool> baseTaken;
    const int baseOffset = 600;  // bases may be negative down to -baseOffset
    for (int s : order) {
        auto& sh = rows[s].shifts;
        auto same = placedRows.find(sh);
        if (same != placedRows.end()) { t.actionBase[s] = int16_t(same->second); continue; }
        int lo = -sh.begin()->first;
        for (int b = lo;; ++b) {
            if (b + baseOffset < int(baseTaken.size()) && baseTaken[b + baseOffset]) continue;
            bool fits = true;
            for (auto [tok, target] : sh) {
                int i = b + tok;
                if (i < int(table.size()) && table[i] != -1 && table[i] != target) { fits = false; break; }
            }
            if (!fits) continue;
            for (auto [tok, target] : sh) slot(b + tok) = target;
            if (b + baseOffset >= int(baseTaken.size())) baseTaken.resize(b + baseOffset + 1, false);
            baseTaken[b + baseOffset] = true;
            t.actionBase[s] = int16_t(b);
            placedRows[sh] = b;
            break;
        }
    }
    t.gotoBase.assign(nNonterm_, 0);
    for (int n = 1; n < nNonterm_; ++n) {
        int sym = ntSymbol_[n];
        std::map<int, int> col;  // state -> target
        std::map<int, int> freq;
        for (int s = 0; s < nStates; ++s) {
            auto g = states_[s].gotos.find(sym);
            if (g != states_[s].gotos.end()) { col[s] = g->second; ++freq[g->second]; }
        }
        if (col.empty()) continue;
        int def = -1, defCount = 0;
        for (auto [target, c] : freq) if (c > defCount) { def = target; defCount = c; }
        for (int b = 0;; ++b) {
            bool fits = b >= int(table.size()) || table[b] == -1 || table[b] == def;
            for (auto it = col.begin(); fits && it != col.end(); ++it) {
                if (it->second == def) continue;
                int i = b + it->first + 1;
                if (i < int(table.size()) && table[i] != -1 && table[i] != it->second) fits = false;
            }
            if (!fits) continue;
            slot(b) = def;
            for (auto [s, target] : col) if (target != def) slot(b + s + 1) = target;
            t.gotoBase[n] = int16_t(b);
            break;
        }
    }
    if (table.size() > 32000) { error = "packed table too large"; return false; }
    for (int v : table) t.packedAction.push_back(int16_t(v < 0 ? 0 : v));
    // An empty slot holds state 0, which nothing enters (its check is -1000), so it never matches.

    for (auto& r : g_.rules) {
        t.ruleLength.push_back(int16_t(r.rhs.size()));
        t.ruleLeft.push_back(int16_t(nonterm_[r.lhs]));
    }
    return true;
}

void emitArray(std::ostringstream& out, const char* name, const std::vector<int16_t>& v) {
    out << "inline constexpr int16_t " << name << "[" << v.size() << "] = {";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i % 16 == 0) out << "\n   ";
        out << " " << v[i] << ",";
    }
    out << "\n};\n";
}

}  // namespace

bool buildTables(const Grammar& g, Tables& t, std::string& error) {
    Builder b(g);
    return b.run(t, error);
}

std::string emitHeader(const Tables& t) {
    std::ostringstream out;
    out << "// Generated from the grammar file by the table generator; do not edit.\n#pragma once\n"
           "#include <cstdint>\n\nnamespace cParseTables {\n\n";
    out << "inline constexpr int stateCount = " << t.stateCount << ";\n";
    out << "inline constexpr int nonterminalCount = " << t.nonterminalCount << ";\n";
    out << "inline constexpr int ruleCount = " << t.ruleLength.size() << ";\n";
    out << "inline constexpr int packedSize = " << t.packedAction.size() << ";\n\n";
    emitArray(out, "actionBase", t.actionBase);
    emitArray(out, "packedAction", t.packedAction);
    emitArray(out, "check", t.check);
    emitArray(out, "defaultAction", t.defaultAction);
    std::vector<int16_t> exc = t.exceptions;
    if (exc.empty()) exc.push_back(-2);
    emitArray(out, "exceptions", exc);
    emitArray(out, "exceptionStart", t.exceptionStart);
    emitArray(out, "exceptionPairs", t.exceptionPairs);
    emitArray(out, "ruleLength", t.ruleLength);
    emitArray(out, "ruleLeft", t.ruleLeft);
    emitArray(out, "gotoBase", t.gotoBase);
    out << "\n}  // namespace cParseTables\n";
    return out.str();
}

std::string emitActions(const Grammar& g) {
    std::set<std::string> groups;
    for (const Rule& r : g.rules)
        if (!r.actionGroup.empty()) groups.insert(r.actionGroup);
    std::ostringstream out;
    out << "// Generated from the grammar file by the table generator; do not edit.\n"
           "// Each action file defines CAV_ACTION_<group>(rule, action) for its own group and\n"
           "// includes this list; the other groups' lines expand to nothing.\n";
    for (const std::string& x : groups)
        out << "#ifndef CAV_ACTION_" << x << "\n#define CAV_ACTION_" << x << "(rule, ...)\n#define CAV_ACTION_" << x
            << "_OTHER\n#endif\n";
    for (const Rule& r : g.rules)
        if (!r.actionGroup.empty()) out << "CAV_ACTION_" << r.actionGroup << "(" << r.number << ", " << r.action << ")\n";
    for (const std::string& x : groups)
        out << "#ifdef CAV_ACTION_" << x << "_OTHER\n#undef CAV_ACTION_" << x << "\n#undef CAV_ACTION_" << x
            << "_OTHER\n#endif\n";
    return out.str();
}

}  // namespace lalr
