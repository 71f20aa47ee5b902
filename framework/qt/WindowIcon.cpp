/*
 * Builds the window icon from the bundle's Resources PNGs, one pixmap per size in kSizes, skipping
 * any that are missing or fail to load. It returns an empty icon when there is no bundle.
 */
#include "framework/qt/WindowIcon.h"

#include <QPixmap>
#include <QString>
#include <memory>
#include <string>

#include "framework/BundleResources.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"

namespace {

// Each size names one file, for example 48 gives "lumivox-48.png".
constexpr int kSizes[] = {48, 128, 256};

}  // namespace

QIcon BundleWindowIcon() {
  std::shared_ptr<FolderItem> resources;
  try {
    resources = GetApplicationBundleResources();
  } catch (const RuntimeException&) {
    return {};  // no bundle around the executable
  }
  QIcon icon;
  if (!resources) return icon;
  for (int size : kSizes) {
    std::shared_ptr<FolderItem> file = resources->Child("lumivox-" + std::to_string(size) + ".png");
    QPixmap pixmap;
    // A missing child or a failed load skips only that size. The icon keeps the sizes that loaded.
    if (file && pixmap.load(QString::fromStdString(file->NativePath()), "PNG")) {
      icon.addPixmap(pixmap);
    }
  }
  return icon;
}
