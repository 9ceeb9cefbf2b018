/*
 * Writes a course manifest by appending XML text piece by piece, without an XML library.
 * course_manifest_xml takes the opening tag with its namespaces from manifest_open, then adds
 * metadata, organizations and resources in that order, choosing the wording of the two standards
 * where they differ. Values from CourseManifest pass through xml_escaped before they reach the
 * text, while the fixed parts are written as they stand.
 */
#include "tools/drel_bank/course_manifest.h"

namespace drel_bank {

std::string xml_escaped(const std::string& text) {
  std::string out;
  // Room for a text without special characters; the string grows when some are replaced.
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Input is read once, character by character, so the "&" of a reference just written is not
      // escaped again. Text that is already escaped does change: "&amp;" becomes "&amp;amp;".
      // Bytes of multi-byte UTF-8 characters match none of these cases and are copied.
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

// The namespaces and schema locations of each standard's binding. The schema files themselves
// are not in the package (see README): platforms read the manifest by its namespaces.
std::string manifest_open(const CourseManifest& m) {
  const std::string id = "identifier=\"" + xml_escaped(m.identifier) + "\"";
  if (m.standard == Scorm::v1_2) {
    return "<manifest " + id +
           " version=\"1.0\"\n"
           "    xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
           "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
           "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
           "    xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
           "imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 "
           "imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n";
  }
  return "<manifest " + id +
         " version=\"1.0\"\n"
         "    xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"\n"
         "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_v1p3\"\n"
         "    xmlns:adlseq=\"http://www.adlnet.org/xsd/adlseq_v1p3\"\n"
         "    xmlns:adlnav=\"http://www.adlnet.org/xsd/adlnav_v1p3\"\n"
         "    xmlns:imsss=\"http://www.imsglobal.org/xsd/imsss\"\n"
         "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
         "    xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd "
         "http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd "
         "http://www.adlnet.org/xsd/adlseq_v1p3 adlseq_v1p3.xsd "
         "http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd "
         "http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd "
         "http://ltsc.ieee.org/xsd/LOM lom.xsd\">\n";
}

}  // namespace

std::string course_manifest_xml(const CourseManifest& m) {
  const bool v12 = m.standard == Scorm::v1_2;
  // Escaped once here and then used for the metadata, the organization and the item; escaping it
  // again at one of those places would show references to the reader.
  const std::string title = xml_escaped(m.title);
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += manifest_open(m);
  x += "  <metadata>\n";
  x += "    <schema>ADL SCORM</schema>\n";
  x += v12 ? "    <schemaversion>1.2</schemaversion>\n"
           : "    <schemaversion>2004 4th Edition</schemaversion>\n";
  // The course's title as learning object metadata, in each standard's binding of it.
  if (v12) {
    // The root element does not declare the imsmd prefix, so it is declared here, on the element
    // that uses it.
    x += "    <imsmd:lom xmlns:imsmd=\"http://www.imsglobal.org/xsd/imsmd_rootv1p2p1\">\n"
         "      <imsmd:general><imsmd:title><imsmd:langstring>" +
         title + "</imsmd:langstring></imsmd:title></imsmd:general>\n    </imsmd:lom>\n";
  } else {
    // The default namespace changes for this element and its children only; after </lom> plain
    // names belong to the manifest's namespace again.
    x += "    <lom xmlns=\"http://ltsc.ieee.org/xsd/LOM\">\n"
         "      <general><title><string>" +
         title + "</string></title></general>\n    </lom>\n";
  }
  x += "  </metadata>\n";
  // The default attribute must name the organization below, and the item's identifierref must
  // equal the resource's identifier, "drel_page": these pairs are what leads from the course to
  // its page.
  x += "  <organizations default=\"drel_organization\">\n";
  x += "    <organization identifier=\"drel_organization\">\n";
  x += "      <title>" + title + "</title>\n";
  x += "      <item identifier=\"drel_item\" identifierref=\"drel_page\" isvisible=\"true\"";
  // With no parameters the attribute is left out altogether.
  if (!m.parameters.empty()) x += " parameters=\"" + xml_escaped(m.parameters) + "\"";
  x += ">\n";
  x += "        <title>" + title + "</title>\n";
  x += "      </item>\n";
  x += "    </organization>\n";
  x += "  </organizations>\n";
  x += "  <resources>\n";
  x += "    <resource identifier=\"drel_page\" type=\"webcontent\" ";
  // XML attribute names are case-sensitive, and the standards spell this one differently:
  // scormtype in 1.2, scormType in 2004.
  x += v12 ? "adlcp:scormtype=\"sco\"" : "adlcp:scormType=\"sco\"";
  x += " href=\"" + xml_escaped(m.launch) + "\">\n";
  // course_entries has already made these paths URI references, so only XML escaping is left to
  // do.
  for (const std::string& f : m.files) x += "      <file href=\"" + xml_escaped(f) + "\"/>\n";
  x += "    </resource>\n";
  x += "  </resources>\n";
  x += "</manifest>\n";
  return x;
}

}  // namespace drel_bank
