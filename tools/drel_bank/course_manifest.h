// The manifest of a course package (imsmanifest.xml): one organization holding one item, whose
// one resource is the page, a sharable content object, launched with the files it needs listed.
// SCORM 1.2 or SCORM 2004 4th edition; the same page serves both.
#pragma once

#include <string>
#include <vector>

namespace drel_bank {

enum class Scorm { v1_2, v2004 };

struct CourseManifest {
  Scorm standard = Scorm::v1_2;
  std::string identifier;  // the manifest's identifier, an XML name (letters, digits, _ - .)
  std::string title;       // UTF-8, shown by the platform for the course and its one item
  std::string launch;      // the page, relative to the package's root ("index.html")
  std::string parameters;  // what the platform adds to the launch address ("?course")
  std::vector<std::string> files;  // every file of the resource, relative, '/'-separated
};

// The manifest as UTF-8 XML.
std::string course_manifest_xml(const CourseManifest& manifest);

// `text` with & < > " ' written as XML character references.
std::string xml_escaped(const std::string& text);

}  // namespace drel_bank
