#include "ProvisioningFixture.h"
#include "app/ar/PackagedDataset.h"
#include "engine/Resources.h"

namespace {

TEST(PackagedDataset, IsStoredWholeOnceAndNeverOverAStoredPair) {
    testsupport::TempDir data;
    const engine::Resources resources(GLOBELENS_ASSETS_DIR);
    const auto packaged = std::filesystem::path(GLOBELENS_ASSETS_DIR) / "Tracking";
    const auto folder = data.path() / "ARDatasets";

    globelens::storePackagedDataset(resources, folder);
    EXPECT_EQ(readFile(folder / "Quorvane.xml"), readFile(packaged / "Quorvane.xml"));
    EXPECT_EQ(readFile(folder / "Quorvane.dat"), readFile(packaged / "Quorvane.dat"));
    // The globe layout goes with the pair.
    EXPECT_EQ(readFile(folder / "Quorvane.globe.json"), readFile(packaged / "Quorvane.globe.json"));
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        entries.push_back(e.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries,
              (std::vector<std::string>{"Quorvane.dat", "Quorvane.globe.json", "Quorvane.xml"}));

    std::ofstream(folder / "Quorvane.xml") << "downloaded";
    globelens::storePackagedDataset(resources, folder);
    EXPECT_EQ(readFile(folder / "Quorvane.xml"), "downloaded");
}

}  // namespace
