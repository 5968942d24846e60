// Writes a stored catalogue of N products ("ProdutsInfo.xml") into a program folder, with the
// model classes and the XML writer the client reads it back with at start.
//
//   bench_startup_catalogue PROGRAM_FOLDER [PRODUCTS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/globalinfo.h"
#include "model/catalogue.h"
#include "model/modelclasses.h"
#include "model/xmlpersistent.h"
#include "store/cataloguefiles.h"

// The program folder is required: without it the usage line is printed and the exit status is 2,
// before anything is registered or written.
int main(int argc, char** argv) {
  using namespace albumist;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER [PRODUCTS]\n", argv[0]);
    return 2;
  }
  RegisterModelClasses();
  // The product count defaults to 5000. atoi gives 0 for text that is not a number, which writes a
  // catalogue with no products.
  const int products = argc > 2 ? std::atoi(argv[2]) : 5000;
  const TGlobalInfo info(argv[1]);
  TProductsInfo catalogue;
  // Every theme, size and product below takes its type from this array by index modulo 4, so each
  // of them refers to one of these four type ids.
  const int types[] = {17, 18, 1, 10};
  for (int t : types) {
    ProductsType& type = catalogue.listPType.Add();
    type.pt_id = t;
    type.pt_typename = "类型" + std::to_string(t);
  }
  for (int i = 0; i < 40; ++i) {
    ThemeModel& theme = catalogue.listTheme.Add();
    theme.ptheme_id = i + 1;
    // Theme i + 1 gets types[i % 4]; for example, theme 6 (i = 5) gets types[1] = 18.
    theme.ptheme_ptid = types[i % 4];
    theme.ptheme_themename = "主题" + std::to_string(i + 1);
  }
  for (int i = 0; i < 12; ++i) {
    PicSizeModel& size = catalogue.liPicSize.Add();
    size.pp_id = i + 1;
    size.pp_ptid = types[i % 4];
    size.pp_sizename = std::to_string(6 + i) + "寸";
  }
  // Product i points at theme i % 40 + 1 and size i % 12 + 1, which always exist among the 40
  // themes and 12 sizes above. For example, i = 45 gives id 10045, theme 6 and size 10.
  for (int i = 0; i < products; ++i) {
    ProductModel& p = catalogue.listProduct.Add();
    p.prod_id = 10000 + i;
    p.prod_sortorder = i % 97;
    p.prodinfo_ptid = types[i % 4];
    p.prodinfo_name = "照片书 " + std::to_string(i) + " 精装";
    p.prodinfo_thumb = "http://127.0.0.1:9/thumbs/p" + std::to_string(i) + ".jpg";
    p.prod_price = 99.9 + (i % 13) * 0.1;
    p.pt_typename = "照片书";
    p.ptheme_id = i % 40 + 1;
    p.prodinfo_pagenum = 20;
    p.prodinfo_maxpagenum = 60;
    p.strParm = "t=" + std::to_string(500 + i) + ",gp=" + std::to_string(i) + ",p=20";
    p.prod_sizeid = i % 12 + 1;
  }
  std::string error;
  // When the save fails, its message goes to stderr and the exit status is 1.
  if (!SaveStoredProductsInfo(info, catalogue, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%s%s: %d products\n", info.FProdutsInfoPath.c_str(), kProductsInfoFileName, products);
  return 0;
}
