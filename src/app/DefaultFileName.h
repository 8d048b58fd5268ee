// The name Save As proposes for a document that has none of its own yet.
#pragma once

constexpr char DefaultFileName[] = "quelsrc";
