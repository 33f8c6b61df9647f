#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A simulated machine controller: a Modbus TCP server (pymodbus) holding the registers of
a JSON file, and with --serial also a Modbus RTU server of the same registers on a serial
line. Only the addresses the file lists exist; a request for any other is answered with
Modbus exception 2 (illegal data address), as a real controller answers.

    modbus-machine.py --registers registers.json [--host 127.0.0.1] [--port 5020]
                      [--port-file FILE] [--delay-ms N]
                      [--serial DEVICE [--baud 19200] [--parity N|E|O] [--stopbits 1|2]]

The registers file holds up to four objects, "coils", "discrete", "input" and "holding",
each mapping a protocol address (0 to 65535, as text) to its value (0 to 65535; true or
false for coils and discrete inputs):

    {"holding": {"0": 5, "1": 1031}, "coils": {"0": true}, "input": {"0": 2}}

--port 0 takes a free port; --port-file receives the port once the server listens (written
whole, then renamed into place). --delay-ms makes every answer that late, to try a client's
timeout. --serial DEVICE serves unit 1 over Modbus RTU on that line (one end of a
pseudo-terminal pair made by socat, say; a pseudo-terminal takes no parity, so give
--parity N there), the TCP server staying beside it for other clients. The server runs
until it is ended (SIGTERM or Ctrl+C).
"""

import argparse
import asyncio
import json
import logging
import os
import signal
import sys
import time

from pymodbus.datastore import ModbusServerContext, ModbusSlaveContext, ModbusSparseDataBlock
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.server.async_io import ModbusSerialServer, ModbusTcpServer

KINDS = {"coils": "co", "discrete": "di", "input": "ir", "holding": "hr"}


def block(values):
    """A sparse block of exactly the given addresses."""
    data = ModbusSparseDataBlock()
    for address, value in values.items():
        if isinstance(value, bool):
            value = int(value)
        if not 0 <= int(address) <= 65535 or not 0 <= int(value) <= 65535:
            sys.exit(f"modbus-machine: {address}={value} is out of range")
        data.setValues(int(address), [int(value)])
    return data


class SlowContext(ModbusSlaveContext):
    """A unit whose every answer waits `delay` seconds first."""

    def __init__(self, delay, **blocks):
        super().__init__(zero_mode=True, **blocks)
        self.delay = delay

    def getValues(self, fc_as_hex, address, count=1):
        time.sleep(self.delay)
        return super().getValues(fc_as_hex, address, count)

    def setValues(self, fc_as_hex, address, values):
        time.sleep(self.delay)
        return super().setValues(fc_as_hex, address, values)


def write_port(path, port):
    temporary = f"{path}.tmp-{os.getpid()}"
    with open(temporary, "w", encoding="ascii") as out:
        out.write(f"{port}\n")
    os.rename(temporary, path)


async def serve(args):
    with open(args.registers, encoding="utf-8") as source:
        registers = json.load(source)
    unknown = set(registers) - set(KINDS)
    if unknown:
        sys.exit(f"modbus-machine: unknown register kinds {sorted(unknown)}")
    blocks = {KINDS[kind]: block(registers.get(kind, {})) for kind in KINDS}
    unit = SlowContext(args.delay_ms / 1000.0, **blocks)
    server = ModbusTcpServer(
        ModbusServerContext(slaves=unit, single=True),
        address=(args.host, args.port),
        allow_reuse_address=True,
    )
    if args.serial:
        line = ModbusSerialServer(
            ModbusServerContext(slaves=unit, single=True),
            framer=ModbusRtuFramer,
            port=args.serial,
            baudrate=args.baud,
            parity=args.parity,
            stopbits=args.stopbits,
            bytesize=8,
        )
        await line.start()
        if line.transport is None:
            sys.exit(f"modbus-machine: cannot open {args.serial}")
    task = asyncio.create_task(server.serve_forever())
    await server.serving
    port = server.server.sockets[0].getsockname()[1]
    if args.port_file:
        write_port(args.port_file, port)
    print(f"modbus-machine: serving {args.registers} on {args.host}:{port}", flush=True)
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for number in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(number, stop.set)
    await stop.wait()
    if args.serial:
        await line.shutdown()
    await server.shutdown()
    task.cancel()


def main():
    # pymodbus logs every closed connection as an error; a machine's clients come and go.
    logging.getLogger("pymodbus").setLevel(logging.CRITICAL)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--registers", required=True, help="the JSON file of the registers")
    parser.add_argument("--host", default="127.0.0.1", help="the address to listen on")
    parser.add_argument("--port", type=int, default=5020, help="the port; 0 takes a free one")
    parser.add_argument("--port-file", help="receives the port once the server listens")
    parser.add_argument("--delay-ms", type=int, default=0, help="answer every request this late")
    parser.add_argument("--serial", help="also serve Modbus RTU on this serial line")
    parser.add_argument("--baud", type=int, default=19200, help="of the serial line")
    parser.add_argument("--parity", default="E", choices="NEO", help="of the serial line")
    parser.add_argument("--stopbits", type=int, default=1, choices=(1, 2), help="of the serial line")
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
