// UDP sockets for the WSJT-X listener.
#pragma once

#include "platform/datagram_socket.h"

namespace orvalen {

class UdpSocketOpener : public DatagramSocketOpener {
  public:
    // A unicast address (one of the loopback network or of this machine's
    // interfaces) is bound as it is, without address reuse, so a port that
    // another program holds is refused (EADDRINUSE) instead of silently
    // shared. A multicast group is bound with address reuse and joined on the
    // loopback interface and the named ones; the socket takes the group's
    // datagrams only as they arrive on those, whichever interfaces other
    // programs joined it on.
    std::unique_ptr<DatagramSocket> Open(const DatagramBinding& binding, int& error) override;
    InterfaceReport CheckInterfaces(const std::vector<std::string>& names) override;
};

}  // namespace orvalen
