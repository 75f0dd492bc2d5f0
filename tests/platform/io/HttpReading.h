#pragma once
// A response's bytes read as the HTTP session reads them off its connection: the
// pieces one after the other until the response is complete, then the
// connection's end when the server closes it. For the tests and the fuzz target
// that compare what the reader makes of the same bytes in different pieces.

#include <string>
#include <string_view>
#include <vector>

#include "platform/io/HttpMessage.h"

struct HttpReading {
    bool ok = false; // a whole response (the rest is default when not)
    long status = 0;
    std::string body;
    bool truncated = false;
    bool keepsConnection = false;
    std::string location;

    bool operator==(const HttpReading&) const = default;
};

inline HttpReading ReadHttpResponse(const std::vector<std::string_view>& pieces, bool serverCloses,
                                    std::size_t bodyCap = 0) {
    HttpResponseReader reader(bodyCap);
    for (const std::string_view piece : pieces) {
        if (reader.Complete()) break;
        if (!reader.Take(piece)) return {};
    }
    if (!reader.Complete() && !(serverCloses && reader.TakeEnd())) return {};
    return {true, reader.Status(), reader.Body(), reader.Truncated(), reader.KeepsConnection(), reader.Location()};
}
