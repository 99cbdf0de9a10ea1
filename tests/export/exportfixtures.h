#ifndef TESTS_EXPORT_EXPORTFIXTURES_H
#define TESTS_EXPORT_EXPORTFIXTURES_H

// A scenario folder made from the example scenario (its stores hold a
// planting, fertiliser, manure and tillage from the management pages) with
// the database's "plgen.dat"; helpers that change single store fields and
// read a parameter set's elements back.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace exportfx {

// Copies the example scenario into `folder` and adds "plgen.dat".
void MakeScenario(const std::string& folder);

void PatchInt(const std::string& folder, int image, std::size_t offset, int32_t value);
void PatchFloat(const std::string& folder, int image, std::size_t offset, float value);
void Truncate(const std::string& folder, int image, std::size_t size);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// The elements of a ".properties" text in order: key and its value texts.
using Element = std::pair<std::string, std::vector<std::string>>;
std::vector<Element> Elements(const std::string& properties);
// The values of the only element named `key`; fails the test when there is not exactly one.
std::vector<std::string> Values(const std::vector<Element>& elements, const std::string& key);
int CountElements(const std::vector<Element>& elements, const std::string& key);

} // namespace exportfx

#endif
