// Namespace URIs of the fiscal documents and their signatures.
#pragma once

namespace ns {
inline constexpr char kCfe[] = "http://cfe.dgi.gub.uy";
inline constexpr char kXsd[] = "http://www.w3.org/2001/XMLSchema";
inline constexpr char kXsi[] = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char kDsig[] = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr char kXenc[] = "http://www.w3.org/2001/04/xmlenc#";
inline constexpr char kC14n[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
}  // namespace ns
