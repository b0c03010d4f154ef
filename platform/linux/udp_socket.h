// UDP sockets for the WSJT-X listener.
#pragma once

#include "platform/datagram_socket.h"

namespace orvalen {

class UdpSocketOpener : public DatagramSocketOpener {
  public:
    // A unicast address is bound as it is, without address reuse, so a port
    // that another program holds is refused (EADDRINUSE) instead of silently
    // shared. A multicast group is bound with address reuse and joined on
    // every interface that accepts it.
    std::unique_ptr<DatagramSocket> Open(int port, std::uint32_t address, int& error) override;
};

}  // namespace orvalen
