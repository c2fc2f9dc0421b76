/*
 * Evaluates an expression text by recursive descent, computing values while it reads. The
 * precedence levels are methods that each call the next tighter one, from disjunction() for OR
 * down to primary(), which goes back to disjunction() inside parentheses. They share the cursor
 * pos_ and the nesting count depth_, and hand `live` down. The work on values is left to
 * compare(), add(), call_function() and their like, and names go to lookup(). A Parser serves one
 * text: evaluate() makes it, calls whole() once and drops it.
 */
#include "platform/names/expression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/desktop/errors.h"
#include "platform/names/expression_functions.h"
#include "platform/names/field_names.h"
#include "platform/names/variables.h"
#include "platform/values/text.h"
#include "platform/values/values.h"

namespace names {
namespace {

[[noreturn]] void syntax_error() { desktop::raise(expression_error::kSyntax, "Syntax error."); }
[[noreturn]] void mismatch() { desktop::raise(expression_error::kTypeMismatch, "Operator/operand type mismatch."); }

// The cast matters: isalnum() is undefined for the negative values that bytes above 127 have where
// char is signed.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// One pass over the text that evaluates as it parses. While `live` is false the parser
// only checks the syntax of what it passes (the branch IIF does not take, the operand
// after a deciding AND or OR) and asks nobody for values.
class Parser {
 public:
  Parser(std::string_view text, const Resolver& resolver) : text_(text), resolver_(resolver) {}

  Value whole() {
    Value v = disjunction(true);
    skip_blanks();
    // Text left over after a complete expression is an error, so "1 2" is refused and does not
    // give 1.
    if (pos_ != text_.size()) syntax_error();
    return v;
  }

 private:
  // Parentheses, calls and prefix operators nest at most this deep: a deeper text is
  // refused before it can exhaust the stack.
  static constexpr int kMaxNesting = 100;
  struct Nesting {
    explicit Nesting(Parser& p) : p_(p) {
      // When this raises, the destructor does not run and depth_ stays one too high; that is
      // harmless because the error also ends the Parser.
      if (++p_.depth_ > kMaxNesting) desktop::raise(expression_error::kTooComplex, "Expression is too complex.");
    }
    ~Nesting() { --p_.depth_; }
    Parser& p_;
  };

  void skip_blanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Takes the token when the text continues with it (words in any case, whole words only).
  bool take(std::string_view token) {
    // The blanks stay skipped when the token is not there, but nothing else is consumed, so
    // callers can try one token after another.
    skip_blanks();
    // pos_ never passes the end of the text, so this unsigned subtraction cannot wrap.
    if (text_.size() - pos_ < token.size()) return false;
    if (!values::iequals(text_.substr(pos_, token.size()), token)) return false;
    // Only tokens that end in a letter need this test: it keeps "OR" from matching the start of
    // "ORDER", while ".OR." ends itself with its dot.
    if (is_name_char(token.back()) && pos_ + token.size() < text_.size() && is_name_char(text_[pos_ + token.size()]))
      return false;
    pos_ += token.size();
    return true;
  }
  void expect(std::string_view token) {
    if (!take(token)) syntax_error();
  }

  Value disjunction(bool live) {
    Value left = conjunction(live);
    while (take(".OR.") || take("OR")) {
      // A true left side decides, and the right side is then parsed but not computed: .T. OR 1/0 =
      // 1 gives .T. with no division. A null left side decides nothing, so the right side is still
      // evaluated.
      const bool decided = live && std::holds_alternative<bool>(left) && std::get<bool>(left);
      const Value right = conjunction(live && !decided);
      if (live && !decided) left = logical_or(left, right);
    }
    return left;
  }
  Value conjunction(bool live) {
    Value left = negation(live);
    while (take(".AND.") || take("AND")) {
      const bool decided = live && std::holds_alternative<bool>(left) && !std::get<bool>(left);
      const Value right = negation(live && !decided);
      if (live && !decided) left = logical_and(left, right);
    }
    return left;
  }
  // NOT stands above the comparisons, so NOT a = b means NOT (a = b). Null stays null.
  Value negation(bool live) {
    if (take(".NOT.") || take("NOT") || take_bang()) {
      const Nesting nesting(*this);
      const Value v = negation(live);
      if (!live || std::holds_alternative<Null>(v)) return Null{};
      if (!std::holds_alternative<bool>(v)) mismatch();
      return !std::get<bool>(v);
    }
    return comparison(live);
  }
  // "!" alone is NOT; "!=" is a comparison.
  bool take_bang() {
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == '!' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '=')) {
      ++pos_;
      return true;
    }
    return false;
  }
  Value comparison(bool live) {
    Value left = sum(live);
    for (;;) {
      Compare op;
      // Longer operators are tried before the shorter ones they begin with: were "<" tried before
      // "<=", the "=" would be left over where an operand is expected.
      if (take("=="))
        op = Compare::exact;
      else if (take("<>") || take("!=") || take("#"))
        op = Compare::not_equal;
      else if (take("<="))
        op = Compare::less_equal;
      else if (take(">="))
        op = Compare::greater_equal;
      else if (take("<"))
        op = Compare::less;
      else if (take(">"))
        op = Compare::greater;
      else if (take("="))
        op = Compare::equal;
      else if (take("$"))
        op = Compare::contained;
      else
        return left;
      const Value right = sum(live);
      // Comparisons group to the left: 1 < 2 = .T. compares the result of 1 < 2 with .T.
      if (live) left = compare(op, left, right);
    }
  }
  Value sum(bool live) {
    Value left = product(live);
    for (;;) {
      if (take("+")) {
        const Value right = product(live);
        if (live) left = add(left, right);
      } else if (take("-")) {
        const Value right = product(live);
        if (live) left = subtract(left, right);
      } else {
        return left;
      }
    }
  }
  Value product(bool live) {
    Value left = sign(live);
    for (;;) {
      char op = 0;
      if (take("*"))
        op = '*';
      else if (take("/"))
        op = '/';
      else if (take("%"))
        op = '%';
      else
        return left;
      const Value right = sign(live);
      if (live) left = arithmetic(op, left, right);
    }
  }
  // Minus applies to the whole power after it, so -2^2 is -4. Unlike NOT, it refuses a null
  // operand.
  Value sign(bool live) {
    if (take("-")) {
      const Nesting nesting(*this);
      const Value v = sign(live);
      if (!live) return Null{};
      if (!std::holds_alternative<double>(v)) mismatch();
      return -std::get<double>(v);
    }
    if (take("+")) {
      const Nesting nesting(*this);
      const Value v = sign(live);
      if (live && !std::holds_alternative<double>(v)) mismatch();
      return v;
    }
    return power(live);
  }
  Value power(bool live) {
    const Value base = primary(live);
    if (take("**") || take("^")) {
      // The exponent is read by sign(), which allows 2^-1 and groups to the right: 2^3^2 is 2^9,
      // or 512.
      const Value exponent = sign(live);
      if (live) return arithmetic('^', base, exponent);
    }
    return base;
  }

  Value primary(bool live) {
    skip_blanks();
    if (pos_ >= text_.size()) syntax_error();
    const char c = text_[pos_];
    if (c == '(') {
      ++pos_;
      const Nesting nesting(*this);
      Value v = disjunction(live);
      expect(")");
      return v;
    }
    if (c == '"' || c == '\'' || c == '[') return text_literal(c == '[' ? ']' : c);
    if (c == '{') return date_literal();
    // A dot starts a number only when a digit follows, which leaves .T., .F. and .NULL. to the
    // tests below.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))))
      return number_literal();
    if (take(".T.")) return true;
    if (take(".F.")) return false;
    if (take(".NULL.")) return Null{};
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return name_or_call(live);
    syntax_error();
  }

  Value text_literal(char close) {
    // The literal ends at the first closing character, with no escape for it: a text that holds
    // one kind of quote is written with another, as in [it's].
    const std::size_t end = text_.find(close, pos_ + 1);
    if (end == std::string_view::npos) syntax_error();
    std::string v(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = end + 1;
    return v;
  }
  Value number_literal() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) ++pos_;
    const std::string digits(text_.substr(start, pos_ - start));
    double v = 0;
    if (!values::plain_text_number(digits, v)) syntax_error();
    return v;
  }
  // {} is the empty date; {^yyyy-mm-dd} a date; {^yyyy-mm-dd hh:mm:ss} a date-time.
  Value date_literal() {
    const std::size_t end = text_.find('}', pos_);
    if (end == std::string_view::npos) syntax_error();
    const std::string inside = values::alltrim(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = end + 1;
    if (inside.empty()) return values::Date{};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // n is the number of parts read: 3 for a date, 6 with a full time. A time cut short gives 4 or
    // 5, and a character after the seconds fills tail and gives 7; these are refused. %2d also
    // accepts a sign, hence the tests for values below zero.
    const int n = std::sscanf(inside.c_str(), "^%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if ((n != 3 && n != 6) || !valid_date(y, mo, d) || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
      syntax_error();
    if (n == 3) return values::Date{y, mo, d};
    return values::DateTime{{y, mo, d}, h, mi, s};
  }

  // True iff the text at pos_ is one of the dotted words (".AND.", ".T." ...), which end a name.
  bool dotted_operator() const {
    for (std::string_view word : {".AND.", ".OR.", ".NOT.", ".T.", ".F.", ".NULL."})
      if (text_.size() - pos_ >= word.size() && values::iequals(text_.substr(pos_, word.size()), word)) return true;
    return false;
  }

  Value name_or_call(bool live) {
    const std::size_t start = pos_;
    // Dots and "->" belong to the name, so alias->field is one name, while the minus of a-b ends
    // it.
    while (pos_ < text_.size() && (is_name_char(text_[pos_]) || text_[pos_] == '.' ||
                                   (text_[pos_] == '-' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '>'))) {
      if (text_[pos_] == '.' && dotted_operator()) break;
      if (text_[pos_] == '-') ++pos_;
      ++pos_;
    }
    std::string_view name = text_.substr(start, pos_ - start);
    while (!name.empty() && name.back() == '.') {  // "x.AND." and the like: the dot is the operator's
      name.remove_suffix(1);
      --pos_;
    }
    if (name.empty() || name.back() == '-' || name.find("..") != std::string_view::npos) syntax_error();
    if (take("(")) {
      const Nesting nesting(*this);
      std::vector<Value> args;
      const std::string fn = values::upper(name);
      // IIF is caught before its arguments are read, as the general path below would evaluate all
      // of them.
      if (fn == "IIF") return iif(live);
      if (!take(")")) {
        do args.push_back(disjunction(live));
        while (take(","));
        expect(")");
      }
      // In a part that is not live the call is dropped before its function is looked up, so an
      // unknown function there raises nothing.
      if (!live) return Null{};
      return call_function(fn, args);
    }
    if (!live) return Null{};
    return lookup(name);
  }
  // IIF evaluates only the branch that it takes.
  Value iif(bool live) {
    const Value condition = disjunction(live);
    expect(",");
    // A null condition is neither an error nor true: it takes the last branch. When not live,
    // neither branch is evaluated.
    const bool yes = live && std::holds_alternative<bool>(condition) && std::get<bool>(condition);
    if (live && !std::holds_alternative<bool>(condition) && !std::holds_alternative<Null>(condition)) mismatch();
    Value a = disjunction(live && yes);
    expect(",");
    Value b = disjunction(live && !yes);
    expect(")");
    return yes ? a : b;
  }

  Value lookup(std::string_view name) {
    // The default resolver is an empty std::function, which would throw if called.
    if (resolver_)
      if (std::optional<Value> v = resolver_(name)) return *v;
    // The search for a second dot starts after "m.", so m.x goes straight to the variables but
    // m.x.y does not.
    if (values::istarts_with(name, "m.") && name.find('.', 2) == std::string_view::npos)
      return variable_value(name.substr(2));
    if (std::optional<Value> v = field_value(name)) return *v;
    if (name.find('.') == std::string_view::npos) return variable_value(name);
    desktop::raise(expression_error::kNotFound, "Variable '" + values::upper(name) + "' is not found.");
  }

  // A view and a reference, not copies: the caller's text and resolver must outlive the Parser, as
  // they do within evaluate().
  std::string_view text_;
  const Resolver& resolver_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

Value evaluate(std::string_view text, const Resolver& resolver) { return Parser(text, resolver).whole(); }

bool evaluate_condition(std::string_view text, const Resolver& resolver) {
  const Value v = evaluate(text, resolver);
  // A null result is refused here as well, so a condition that compares with .NULL. raises the
  // error and does not count as false.
  if (!std::holds_alternative<bool>(v)) mismatch();
  return std::get<bool>(v);
}

}  // namespace names
