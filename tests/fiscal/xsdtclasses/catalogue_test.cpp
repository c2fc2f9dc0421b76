// The catalogue built into the program: its size, its tree and the rows the documents need.
#include <gtest/gtest.h>

#include <set>

#include "fiscal/xsdtclasses/objindex.h"
#include "fiscal/xsdtclasses/xsdt.h"

namespace {

using fiscal::xsdt;

// Built once, on first use, and kept until the program ends, so the pointers that the helpers
// below hand out stay valid across tests.
const fiscal::Catalogue& catalogue() {
  static const fiscal::xObjIndex index;
  return index.catalogue();
}

// Finds a row in two steps: the class name gives the id, and the row whose padre is that id and
// whose member matches is the answer. The result is null if either the class or the row is absent,
// so callers check it before use.
const fiscal::MetaRow* row(const std::string& class_name, const std::string& member) {
  const fiscal::ClassDecl* c = catalogue().find_class(class_name);
  if (!c) return nullptr;
  for (const auto& r : catalogue().rows)
    if (r.padre == c->id && r.member == member) return &r;
  return nullptr;
}

// The element paths below a class, through member objects and collection items.
void paths(const fiscal::ClassDecl& c, const std::string& prefix, int depth, std::set<std::string>& out) {
  // The depth counts classes entered, not path parts, and also ends the recursion.
  if (depth == 0) return;
  for (const auto& r : catalogue().rows) {
    // Rows without an element name are passed over, such as anytype of dgiKeyInfoType.
    if (r.padre != c.id || r.element.empty()) continue;
    const fiscal::MemberDecl* m = c.member(r.member);
    std::string path = prefix + "/" + r.element;
    const fiscal::ClassDecl* held = nullptr;
    if (m->kind == fiscal::MemberKind::object) held = catalogue().find_class(m->object_class);
    if (m->kind == fiscal::MemberKind::collection) {
      // A wrapped collection has different names for wrapper and item, and both enter the path:
      // Montos with Mnts_FyT_Item gives Montos/Mnts_FyT_Item, with no separate entry for Montos.
      // When the names are equal, as with CodItem, the items stand directly in the parent and the
      // name appears once.
      if (r.element != r.item_element) path += "/" + r.item_element;
      held = catalogue().find_class(r.item_class);
    }
    // Plain members are left out of the tree. A collection of plain values stays in although it
    // leads to no class, which is how Telefono gets listed under Emisor.
    if (!held && m->kind != fiscal::MemberKind::collection) continue;
    out.insert(path);
    if (held) paths(*held, path, depth - 1, out);
  }
}

// The two totals are exact, so adding or removing a class or row in the catalogue means changing
// them here. Every class is also created by name, must have as many members as it declares and
// must start out empty.
TEST(BuiltInCatalogue, HasEveryClassAndMemberOnceAndEachClassCanBeMade) {
  EXPECT_EQ(catalogue().classes.size(), 119u);
  EXPECT_EQ(catalogue().rows.size(), 582u);
  std::set<std::string> ids;
  for (const auto& c : catalogue().classes) {
    // insert reports false for an id already in the set, which is how a repeated id is caught.
    EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    auto object = xsdt::create(c.name);
    ASSERT_NE(object, nullptr) << c.name;
    EXPECT_EQ(object->_lastrec(), static_cast<int>(c.members.size())) << c.name;
    EXPECT_TRUE(object->esNulo()) << c.name;
  }
  EXPECT_TRUE(fiscal::check_catalogue(catalogue()).empty());
}

// The ticket's tree is compared as a whole set, so an extra path fails as much as a missing one.
// For the envelope only the six kinds of document under CFE are looked for, and other paths may be
// there.
TEST(BuiltInCatalogue, TheTicketEnvelopeHasTheTreeOfItsDocument) {
  std::set<std::string> tree;
  // Three levels reach from eTck through Encabezado and Emisor to Telefono; with two, the last
  // would be absent.
  paths(*catalogue().find_class("dgi_CFEDefTypeeTck"), "eTck", 3, tree);
  const std::set<std::string> expected = {"eTck/Encabezado",
                                          "eTck/Encabezado/IdDoc",
                                          "eTck/Encabezado/Emisor",
                                          "eTck/Encabezado/Emisor/Telefono",
                                          "eTck/Encabezado/Receptor",
                                          "eTck/Encabezado/Totales",
                                          "eTck/Encabezado/Totales/RetencPercep",
                                          "eTck/Detalle",
                                          "eTck/Detalle/Item",
                                          "eTck/Detalle/Item/CodItem",
                                          "eTck/Detalle/Item/SubDescuento",
                                          "eTck/Detalle/Item/SubRecargo",
                                          "eTck/Detalle/Item/RetencPercep",
                                          "eTck/SubTotInfo",
                                          "eTck/SubTotInfo/STI_Item",
                                          "eTck/DscRcgGlobal",
                                          "eTck/DscRcgGlobal/DRG_Item",
                                          "eTck/MediosPago",
                                          "eTck/MediosPago/MedioPago",
                                          "eTck/Referencia",
                                          "eTck/Referencia/Referencia",
                                          "eTck/CAEData",
                                          "eTck/Compl_Fiscal",
                                          "eTck/Compl_Fiscal/Compl_Fiscal_Data"};
  EXPECT_EQ(tree, expected);
  std::set<std::string> envelope;
  paths(*catalogue().find_class("dgi_EnvioCFE"), "EnvioCFE", 2, envelope);
  for (const char* kind : {"eTck", "eFact", "eFact_Exp", "eRem", "eRem_Exp", "eResg"})
    EXPECT_TRUE(envelope.count(std::string("EnvioCFE/CFE/") + kind)) << kind;
}

// Spot checks on single rows. An empty item name and item class mean the row is no collection, and
// an item name with an empty class, as for telefonos, means a collection of plain values. The item
// name and the item class are separate columns and need not agree: RDA_Item holds objects of class
// RDU_Item.
TEST(BuiltInCatalogue, RowsFollowThePublishedSchema) {
  struct Expected {
    const char* class_name;
    const char* member;
    const char* element;
    const char* item_element;
    const char* item_class;
    bool write_empty;
  };
  const Expected cases[] = {
      {"dgi_Item_Det_Fact", "preciounitario", "PrecioUnitario", "", "", true},
      {"dgi_Item_Det_Fact", "coditems", "CodItem", "CodItem", "dgi_Item_Det_FactCodItem", false},
      {"dgi_Emisor", "telefonos", "Telefono", "Telefono", "", false},
      {"dgi_EnvioCFE", "version", "version", "", "", false},
      {"ReporteDefType", "rt_a_c_ncredito", "Rsmn_Tck_CtaAj_Cont_Nota_Credito", "", "", false},
      {"ReporteDefType", "rf_a_c_ndebito", "Rsmn_Fac_CtaAj_Cont_Nota_Debito", "", "", false},
      {"RsmnRsmnData", "montos", "Montos", "Mnts_FyT_Item", "Mnts_FyT_Item", false},
      {"RsmnRsmnData", "rngdocsanulados", "RngDocsAnulados", "RDA_Item", "RDU_Item", false},
      {"Rsmn_Rem_ExportRsmnData", "montos", "Montos", "Mnts_Rem_Exp_Item", "Mnts_FExp_Item", false},
      {"dgiACKSobredefTypeDetalle", "motivosrechazos", "MotivosRechazo", "MotivosRechazo", "dgiRechazoSobreType",
       false},
      {"dgiACKCFEdefTypeACKCFE_Det", "motivosrechazocfs", "MotivosRechazoCF", "MotivosRechazoCF",
       "dgiRechazoCFE_DGIType", false},
      {"dgiSignatureType", "xobjects", "Object", "Object", "dgiObjectType", false},
      {"dgiReferenceType", "transforms", "Transforms", "Transform", "dgiTransformType", false},
      {"dgiX509IssuerSerialType", "x509serialnumber", "X509SerialNumber", "", "", true},
      {"dgiKeyInfoType", "anytype", "", "", "", false},
  };
  for (const auto& e : cases) {
    const fiscal::MetaRow* r = row(e.class_name, e.member);
    // The checks below read through the pointer, so a missing row has to end the test here.
    ASSERT_NE(r, nullptr) << e.class_name << "." << e.member;
    EXPECT_EQ(r->element, e.element) << e.member;
    EXPECT_EQ(r->item_element, e.item_element) << e.member;
    EXPECT_EQ(r->item_class, e.item_class) << e.member;
    EXPECT_EQ(r->write_empty, e.write_empty) << e.member;
  }
  EXPECT_EQ(catalogue().find_class("EnvioCFE_entreEmpresas")->xmlname, "EnvioCFE_entreEmpresas");
  // Certificate serial numbers can be up to 20 bytes long, more than a double holds exactly, so
  // this one has to stay a text to keep all its digits.
  EXPECT_EQ(catalogue().find_class("dgiX509IssuerSerialType")->member("x509serialnumber")->kind,
            fiscal::MemberKind::text);
  EXPECT_EQ(catalogue().find_class("ReporteDefType")->member("rrem_exp")->object_class, "Rsmn_Rem_Export");
  // A receiver writes PaisRecep before CP, as the schema's sequence has them.
  for (const char* receiver : {"dgi_Receptor_Fact", "dgi_Receptor_Rem", "dgi_Receptor_Resg"}) {
    const auto& rows = xsdt::create(receiver)->_tbl();
    // Gives the position of a member in the writing order, or the number of rows when the class
    // has none by that name.
    auto at = [&](const char* m) {
      for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k]->member == m) return k;
      return rows.size();
    };
    // The two must be neighbours, not merely in the right order.
    EXPECT_EQ(at("paisrecep") + 1, at("cp")) << receiver;
  }
}

// The price is never set and stays 0, yet it must be written because its row has write_empty.
// DescuentoPct is 0 as well, but lacks that mark and is left out, so the pair shows that the row
// decides and not the value.
TEST(BuiltInCatalogue, AFreeLinesPriceOfZeroIsWritten) {
  auto item = xsdt::create("dgi_Item_Det_Fact");
  // The element name comes from _xmlname, which a holder would normally supply; this item is
  // written on its own, so the test sets it.
  item->_xmlname = "Item";
  item->set("nrolindet", 1.0);
  item->set("nomitem", "Obsequio");
  item->set("cantidad", 1.0);
  item->set("unimed", "N/A");
  EXPECT_NE(item->toString().find("\t<PrecioUnitario>0</PrecioUnitario>\r\n"), std::string::npos) << item->toString();
  EXPECT_EQ(item->toString().find("DescuentoPct"), std::string::npos);
}

}  // namespace
