#ifndef STANDINS_PEST_BEONET_H
#define STANDINS_PEST_BEONET_H

// The parallel form of our stand-in PEST over TCP. The master listens on
// 127.0.0.1 only; agents on the same machine connect, say who they are and
// run the model for the parameter sets the master sends. One message per
// line, every line bounded in length and checked before use:
//   agent  -> master  "HELLO 1 <agent folder>"
//   master -> agent   "RUN <job> <n> <v1> ... <vn>"      (n = the parameters)
//   agent  -> master  "RESULT <job> <m> <s1> ... <sm>"   (m = the observations)
//                     "ERROR <job> <message>"
//   master -> agent   "STOP"
// A message that breaks these rules ends that agent's connection; a job it
// held goes to another agent.
//
// The run management record "<case>.rmr" lists the agents as they connect,
// the marker "RUNNING MODEL ONE LAST TIME WITH BEST PARAMETERS" followed by
// "Model run by node <n>." and at its end one line per agent:
// "Node   3 : /folder/of/agent/3" (the number right-aligned in three).
//
// NIVOR_BEOPEST_PORT in the environment overrides the port of the command
// (tests run several at once); NIVOR_BEOPEST_WAIT_S the seconds an agent
// tries to reach its master and the master waits without any agent (30);
// NIVOR_BEOPEST_LISTEN_DELAY_MS how long the master waits before it listens.

#include <ostream>
#include <string>
#include <vector>

namespace nivor::pest {

// Master: exit status 0 done, 1 bad control file, 2 a model run failed or
// no agent came, 3 the port is taken or cannot be opened.
int RunBeoMaster(const std::string& caseBase, int port, const std::string& restartJco, std::ostream& log);

// Listens on 127.0.0.1:port with fd; a port held only by the closing
// connections of an earlier run is taken all the same. False, with a line
// in log naming the setting to change, when another program listens there.
bool ListenOnLoopback(int fd, int port, std::ostream& log);

// Agent: 0 after the master's STOP, 1 bad control file, 4 no master or the
// master went away.
int RunBeoAgent(const std::string& caseBase, const std::string& host, int port, std::ostream& log);

// Port from the environment override, else `port`.
int BeoPort(int port);
int BeoWaitSeconds();

// Checks one received line against the protocol: its kind, the job number
// and the n numbers (n must be `expectedCount`). False with `error`.
struct BeoMessage {
    std::string kind;       // HELLO, RUN, RESULT, ERROR, STOP
    long long job = -1;
    std::vector<double> values;
    std::string text;       // HELLO's folder, ERROR's message
};
bool ParseBeoMessage(const std::string& line, std::size_t expectedCount, BeoMessage& out, std::string& error);

} // namespace nivor::pest

#endif
