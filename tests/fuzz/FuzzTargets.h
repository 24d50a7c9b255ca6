#pragma once

#include <cstddef>
#include <cstdint>

// The entry of each fuzz target: one input, any bytes. Shared by the libFuzzer programs
// (scripts/fuzz) and by the regression test, which replays every stored input, crashes once
// found included, in the ordinary test build.
namespace Fuzz {

// The line pass with parameters and chunk sizes taken from the input.
void linePass(const uint8_t *data, size_t size);
// The text report engine on a layout and records taken from the input.
void templateEngine(const uint8_t *data, size_t size);
// The filter-row grammar for every column kind.
void columnFilter(const uint8_t *data, size_t size);
// The INI reader and writer.
void iniFile(const uint8_t *data, size_t size);
// The report definition reader.
void reportDefinition(const uint8_t *data, size_t size);
// The banded layout reader, writer and page pass.
void reportLayout(const uint8_t *data, size_t size);

using Target = void (*)(const uint8_t *, size_t);
struct Named
{
    const char *name;
    Target run;
};
inline constexpr Named kTargets[] = {
    {"line_pass", linePass},
    {"template_engine", templateEngine},
    {"column_filter", columnFilter},
    {"ini_file", iniFile},
    {"report_definition", reportDefinition},
    {"report_layout", reportLayout},
};

} // namespace Fuzz
