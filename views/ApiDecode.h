#pragma once
// The object API viewer's wire format: the configuration and value queries of
// one database object (controller or gateway database), the gateway's scope map,
// and the field-by-field decoding of the replies. Pure functions.

#include <functional>
#include <optional>
#include <string>

// Query selectors of the object command "1" + type.
inline constexpr int kApiConfigurationQuery = 0x0F;
inline constexpr int kApiValueQuery = 0x02;

// The object a scoped gateway number stands for (unscoped numbers 1001..2048,
// BI, BO and numbers outside the scoped ranges stay as they are).
struct ApiObject {
    int type = 0;
    int number = 0; // as typed: one-based
};
ApiObject MapGatewayScope(const ApiObject& object);

// The query as built: bus address printed, "cc" still in place of the checksum.
std::string ApiQueryFrame(int busAddress, const ApiObject& object, bool configuration, bool gatewayDatabase);

// What the decoding needs besides the reply.
struct ApiDecodeContext {
    bool longForm = false;        // firmware 3.02 or later: status and value follow the configuration
    bool gatewayDatabase = false; // the gateway's layouts
    int number = 0;               // the object's number, one-based, after the scope map
    int resFltLimit = 40;         // RES_FLT above it are used as remote points (50 with the expanded points)
    // The name of the point when its label tag is set.
    std::function<std::string()> label = [] { return std::string(); };
};

// The decoding of an accepted reply; nothing when the reply is too short for the
// record of its type (never decoded past its end). Types outside 1..11 give
// "Decode error".
std::optional<std::string> DecodeApiReply(int type, bool configuration, const std::string& reply,
                                          const ApiDecodeContext& context);

// Protocol names by index; "???" past the table.
std::string ProtocolName(int index);

// The label text of a point for the decoding: the label that GetPointLabel gives,
// gateway numbers 1001..1255 naming the point 1000 lower, no name for others.
std::string ApiPointLabel(int type, int number, bool gatewayDatabase);
