// The classes reachable from a root class: each once, in the order the tables name them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/editorconfig.h"
#include "model/reachableclasses.h"
#include "model/workmodel.h"

namespace albumist {

namespace {

// A small family that leads back to itself: a folder holds folders, a note points back to
// the shelf the walk may have started from.
class Shelf;

class Note : public TMPersistent {
  ALB_PERSISTENT(Note, TMPersistent)
 public:
  std::string Text;
  std::unique_ptr<Shelf> Back;
};

class Folder : public TMPersistent {
  ALB_PERSISTENT(Folder, TMPersistent)
 public:
  std::string Title;
  TMObjectList<Note> Notes;
  TMObjectList<Folder> Folders;
};

class Shelf : public TMPersistent {
  ALB_PERSISTENT(Shelf, TMPersistent)
 public:
  TMObjectList<Folder> Folders;
};

ALB_PROPERTIES(Note, ALB_PROP(Text), ALB_PROP(Back))
ALB_PROPERTIES(Folder, ALB_PROP(Title), ALB_PROP(Notes), ALB_PROP(Folders))
ALB_PROPERTIES(Shelf, ALB_PROP(Folders))

std::vector<std::string> NamesOf(const std::vector<const TMClassInfo*>& classes) {
  std::vector<std::string> names;
  for (const TMClassInfo* info : classes) names.emplace_back(info->Name());
  return names;
}

TEST(ReachableClasses, EachClassOnceInTheOrderTheTablesNameThem) {
  struct Case {
    const TMClassInfo& root;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Pages' lists in declared order: photos, texts, stamps; the element base is no entry.
      {TBook::StaticClassInfo(), {"TBook", "BookPage", "Photo", "PText", "Stamp"}},
      {BookPage::StaticClassInfo(), {"BookPage", "Photo", "PText", "Stamp"}},
      {TConfig::StaticClassInfo(), {"TConfig"}},
      // Lists of their own class and object properties that lead back end the walk there.
      {Shelf::StaticClassInfo(), {"Shelf", "Folder", "Note"}},
      {Note::StaticClassInfo(), {"Note", "Shelf", "Folder"}},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesOf(ReachableClasses(c.root)), c.expected) << c.root.Name();
}

}  // namespace
}  // namespace albumist
