// The data object: creation, members by name, clearing, emptiness, copying.
#include "fiscal/xsdtclasses/xsdt.h"

#include "fiscal/xsdtclasses/objindex.h"

namespace fiscal {

namespace {

// The first row naming the member wins; null means the member has no row, which Init accepts.
const MetaRow* row_of(const std::vector<const MetaRow*>& rows, const std::string& member) {
  for (const MetaRow* row : rows)
    if (row->member == member) return row;
  return nullptr;
}

// Read once, when an object is constructed, so a later change to namespace_settings() does not
// reach the _xmlnspace of objects already made.
std::string namespace_of(const ClassDecl& decl) {
  switch (decl.nspace) {
    case NamespaceKey::cfe: return namespace_settings().cfe;
    case NamespaceKey::web_service: return namespace_settings().web_service;
    case NamespaceKey::xml_dsig: return namespace_settings().xml_dsig;
    case NamespaceKey::literal: return decl.literal_nspace;
    case NamespaceKey::none: break;
  }
  return "";
}

}  // namespace

std::unique_ptr<xsdt> xsdt::create(std::string_view class_name) {
  if (!_objidx) _objidx = std::make_shared<const xObjIndex>();
  const ClassDecl* decl = _objidx->catalogue().find_class(class_name);
  if (!decl) return nullptr;
  // The constructor is private, so std::make_unique cannot reach it. The object is usable only
  // after Init has filled members_.
  std::unique_ptr<xsdt> object(new xsdt(_objidx, *decl));
  object->Init();
  return object;
}

// rows_ must be taken from index_, not from the parameter, which has been moved from by then. This
// relies on index_ being declared before rows_ in the class. decl_ and rows_ point into the index,
// and the shared pointer keeps them valid.
xsdt::xsdt(std::shared_ptr<const xObjIndex> index, const ClassDecl& decl)
    : _xmlname(decl.xmlname),
      _xmlnspace(namespace_of(decl)),
      _sdtid(decl.id),
      index_(std::move(index)),
      decl_(&decl),
      rows_(&index_->rows_of(decl.id)) {}

xsdt::~xsdt() = default;

void xsdt::Init() {
  // Member objects are made before their holder is complete, each with its rows.
  members_.reserve(decl_->members.size());
  // members_ follows the order of the declarations, not of the rows; first_collection depends on
  // that order.
  for (const MemberDecl& m : decl_->members) {
    const MetaRow* row = row_of(*rows_, m.name);
    switch (m.kind) {
      case MemberKind::text: members_.push_back({m.name, Scalar(std::string())}); break;
      case MemberKind::number: members_.push_back({m.name, Scalar(0.0)}); break;
      case MemberKind::object: {
        // The child shares this object's index_ rather than asking _objidx, so a whole tree works
        // from one catalogue even if the global index is replaced.
        std::unique_ptr<xsdt> child(new xsdt(index_, *index_->catalogue().find_class(m.object_class)));
        child->Init();
        // The holder's row decides the element name, so one class can appear under different names
        // in different holders.
        if (row && !row->element.empty()) child->_xmlname = row->element;
        members_.push_back({m.name, std::move(child)});
        break;
      }
      case MemberKind::collection: {
        auto items = std::make_unique<sdtCollection>();
        // The collection passes this name on to each data object added to it, and uses it itself
        // for plain values.
        if (row) items->_xmlname = row->item_element;
        members_.push_back({m.name, std::move(items)});
        break;
      }
    }
  }
}

const std::string& xsdt::class_name() const { return decl_->name; }

// The match is exact, letter case included. The pointer stays good for the object's life, because
// members_ gets no new entries after Init.
xsdt::Member* xsdt::find(std::string_view member) {
  for (auto& m : members_)
    if (m.name == member) return &m.value;
  return nullptr;
}

const xsdt::Member* xsdt::find(std::string_view member) const { return const_cast<xsdt*>(this)->find(member); }

bool xsdt::has(std::string_view member) const { return find(member) != nullptr; }

const Scalar* xsdt::scalar(std::string_view member) const {
  const Member* m = find(member);
  return m ? std::get_if<Scalar>(m) : nullptr;
}

// The new value also replaces the kind held: after setting a number into a text member, text()
// answers empty and FromNode parses that element as a number. Member objects and collections are
// refused.
bool xsdt::set(std::string_view member, Scalar value) {
  Member* m = find(member);
  Scalar* target = m ? std::get_if<Scalar>(m) : nullptr;
  if (!target) return false;
  *target = std::move(value);
  return true;
}

std::string xsdt::text(std::string_view member) const {
  const Scalar* value = scalar(member);
  const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string();
}

double xsdt::number(std::string_view member) const {
  const Scalar* value = scalar(member);
  const double* number = value ? std::get_if<double>(value) : nullptr;
  return number ? *number : 0;
}

// Ownership stays with this object; the pointer may be used to change the child even though the
// method is const.
xsdt* xsdt::object(std::string_view member) const {
  const Member* m = find(member);
  auto* child = m ? std::get_if<std::unique_ptr<xsdt>>(m) : nullptr;
  return child ? child->get() : nullptr;
}

sdtCollection* xsdt::collection(std::string_view member) const {
  const Member* m = find(member);
  auto* items = m ? std::get_if<std::unique_ptr<sdtCollection>>(m) : nullptr;
  return items ? items->get() : nullptr;
}

// Scalars are passed over, but a member object ends the search: text, collection gives the
// collection, while object, collection gives null. It serves classes without rows, in esNulo and
// write_members.
const sdtCollection* xsdt::first_collection() const {
  for (const auto& m : members_) {
    if (auto* items = std::get_if<std::unique_ptr<sdtCollection>>(&m.value)) return items->get();
    if (std::holds_alternative<std::unique_ptr<xsdt>>(m.value)) return nullptr;
  }
  return nullptr;
}

// Each scalar is reset to the empty value of the kind it now holds, so a date stays a date and
// later reading still parses it as one. Member objects are cleared in place, which keeps pointers
// obtained from object() valid.
void xsdt::Clear() {
  for (const MetaRow* row : *rows_) {
    Member* member = find(row->member);
    if (!member) continue;
    if (auto* value = std::get_if<Scalar>(member)) {
      if (std::holds_alternative<std::string>(*value))
        *value = std::string();
      else if (std::holds_alternative<double>(*value))
        *value = 0.0;
      else if (std::holds_alternative<values::Date>(*value))
        *value = values::Date();
      else if (std::holds_alternative<values::DateTime>(*value))
        *value = values::DateTime();
      else
        *value = false;
    } else if (auto* child = std::get_if<std::unique_ptr<xsdt>>(member)) {
      (*child)->Clear();
    } else {
      std::get<std::unique_ptr<sdtCollection>>(*member)->clear();
    }
  }
}

bool xsdt::esNulo() const {
  // A class without rows is judged by its first collection alone, the same one write_members
  // writes for it.
  if (rows_->empty()) {
    const sdtCollection* items = first_collection();
    return items ? items->count() == 0 : true;
  }
  for (const MetaRow* row : *rows_) {
    // A row without an element name is not written, so its member cannot make the object count as
    // filled.
    if (row->element.empty()) continue;
    const Member* member = find(row->member);
    if (!member) continue;
    if (auto* value = std::get_if<Scalar>(member)) {
      // Logicals are never written as elements, so even a true one leaves the object empty.
      if (std::holds_alternative<bool>(*value)) continue;
      if (!scalar_empty(*value)) return false;
    } else if (auto* child = std::get_if<std::unique_ptr<xsdt>>(member)) {
      if (!(*child)->esNulo()) return false;
    } else if (std::get<std::unique_ptr<sdtCollection>>(*member)->count() > 0) {
      return false;
    }
  }
  return true;
}

// Works through the rows, pairing members by name. Element names are not copied: the target keeps
// its own _xmlname.
void xsdt::CopyTo(xsdt& target) const {
  for (const MetaRow* row : *rows_) {
    const Member* member = find(row->member);
    Member* into = target.find(row->member);
    // The index tells scalar, object and collection apart, not the kinds of scalar; a text may
    // therefore replace a number, and the target takes over the source's kind.
    if (!member || !into || member->index() != into->index()) continue;
    if (auto* value = std::get_if<Scalar>(member)) {
      std::get<Scalar>(*into) = *value;
    } else if (auto* child = std::get_if<std::unique_ptr<xsdt>>(member)) {
      (*child)->CopyTo(*std::get<std::unique_ptr<xsdt>>(*into));
    } else {
      const sdtCollection& from = *std::get<std::unique_ptr<sdtCollection>>(*member);
      sdtCollection& to = *std::get<std::unique_ptr<sdtCollection>>(*into);
      for (int k = 1; k <= from.count(); ++k) {
        const Slot& slot = from.Item(k);
        if (const xsdt* item = from.object(k)) {
          // A slot owns its object, so the target needs a clone of its own; add then gives it the
          // target collection's element name.
          to.add(item->clone());
        } else if (auto* plain = std::get_if<Scalar>(&slot)) {
          to.put(k, *plain);
        }
      }
      // Empty slots at the end are not copied by the loop. With three items, removing slot 2 and
      // then slot 3 leaves count() at 2 with slot 2 empty; the copy reaches 1 and is raised to 2
      // here.
      to.raise_count(from.count());
    }
  }
}

// The copy starts from New, so its collections are empty before CopyTo adds to them. Its own
// element name is the one its class declares, even if this object was renamed by a holder.
std::unique_ptr<xsdt> xsdt::clone() const {
  std::unique_ptr<xsdt> copy = New();
  CopyTo(*copy);
  return copy;
}

// Uses this object's index_ and declaration, so the result matches this object's class even when
// _objidx has changed since.
std::unique_ptr<xsdt> xsdt::New() const {
  std::unique_ptr<xsdt> object(new xsdt(index_, *decl_));
  object->Init();
  return object;
}

}  // namespace fiscal
