#pragma once
// The wire form of the local service: Thrift's binary protocol, shared by the server and
// by anything that speaks to it in-process (tests, benchmarks).

#include <thrift/protocol/TProtocol.h>

#include <memory>

// No string or container size limit (the message-size limit of the transport bounds a
// call instead), strict read off so old-form request headers are accepted, strict write
// on so every answer carries the versioned header.
std::shared_ptr<apache::thrift::protocol::TProtocolFactory> makeServiceProtocolFactory();

// The fewest bytes a value of the type takes on the wire (a struct at least its stop byte,
// a container its header); 0 for a type that has no wire form.
int minimumWireSize(apache::thrift::protocol::TType type);
