#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A Modbus TCP server on raw sockets that answers wrongly in one chosen way, for the tests
of the panel's machine link. Its registers: holding register a holds 1000 + a and input
register a 2000 + a (a 0 to 199), coil and discrete input a are on for odd a; writes change
the holding registers and coils unless the fault says otherwise.

    misbehaving_modbus.py --port-file FILE --log FILE [--fault NAME] [--holding A=V]...

It listens on 127.0.0.1 at a free port, written to --port-file once it listens (whole,
then renamed into place). --log receives one line per event, flushed at once:
"connect N", "request N TID UNIT FUNCTION ADDRESS QUANTITY" (N the connection's number).
The faults, each of every answer it concerns unless it says "once":

    none            every answer right
    short           a read of registers answered with one register fewer than asked
    wrong-unit      every answer with the unit id plus one
    wrong-function  a read of holding registers answered as one of input registers
    swap-ids        two requests that arrive together answered with each other's ids
    reverse         two requests that arrive together answered in reverse order
    cut             once: an answer cut after its first 8 bytes, that connection mute
    length-65535    once: an answer whose MBAP length is 65535, that connection mute
    accept-close    every connection closed as soon as it is accepted
    write-as-read   a write answered with a read's answer, not applied
    wrong-echo      a write answered with an echo naming another value, not applied
    busy-once       once: the first read answered with exception 6 (server device busy)
    mute-reads      reads never answered; writes answered
    close-after-answer  every connection closed once its first request is answered
    lacking-as-value    a read beyond the registers refused with exception 3 (illegal data
                    value), as some machines do, instead of 2 (illegal data address)
"""

import argparse
import os
import socket
import struct
import threading

READS = {1, 2, 3, 4}
WRITES = {5, 6, 15, 16, 22}


class Machine:
    """The registers, the fault and the log, shared by every connection."""

    def __init__(self, fault, log):
        self.fault = fault
        self.log = open(log, "a", encoding="ascii", buffering=1)
        self.lock = threading.Lock()
        self.holding = [1000 + a for a in range(200)]
        self.inputs = [2000 + a for a in range(200)]
        self.coils = [a % 2 == 1 for a in range(200)]
        self.discrete = [a % 2 == 1 for a in range(200)]
        self.once_done = False
        self.connections = 0

    def note(self, line):
        with self.lock:
            self.log.write(line + "\n")

    def once(self):
        """True the first time only."""
        with self.lock:
            first = not self.once_done
            self.once_done = True
            return first

    def answer(self, pdu):
        """The right answer to `pdu`, applying a write."""
        function = pdu[0]
        if function in READS:
            address, count = struct.unpack(">HH", pdu[1:5])
            table = {1: self.coils, 2: self.discrete, 3: self.holding, 4: self.inputs}[function]
            if count < 1 or address + count > len(table):
                return bytes([function | 0x80, 2])
            values = table[address:address + count]
            if function in (1, 2):
                data = bytearray((count + 7) // 8)
                for i, on in enumerate(values):
                    if on:
                        data[i // 8] |= 1 << (i % 8)
                return bytes([function, len(data)]) + bytes(data)
            return bytes([function, 2 * count]) + struct.pack(f">{count}H", *values)
        if function == 5:
            address, value = struct.unpack(">HH", pdu[1:5])
            self.coils[address] = value == 0xFF00
            return pdu[:5]
        if function == 6:
            address, value = struct.unpack(">HH", pdu[1:5])
            self.holding[address] = value
            return pdu[:5]
        if function in (15, 16):
            address, count = struct.unpack(">HH", pdu[1:5])
            if address + count > len(self.coils if function == 15 else self.holding):
                return bytes([function | 0x80, 2])
        if function == 15:
            address, count = struct.unpack(">HH", pdu[1:5])
            for i in range(count):
                self.coils[address + i] = bool(pdu[6 + i // 8] >> (i % 8) & 1)
            return pdu[:5]
        if function == 16:
            address, count = struct.unpack(">HH", pdu[1:5])
            self.holding[address:address + count] = struct.unpack(f">{count}H", pdu[6:6 + 2 * count])
            return pdu[:5]
        if function == 22:
            address, and_mask, or_mask = struct.unpack(">HHH", pdu[1:7])
            current = self.holding[address]
            self.holding[address] = (current & and_mask) | (or_mask & ~and_mask & 0xFFFF)
            return pdu[:7]
        return bytes([function | 0x80, 1])

    def faulty(self, pdu):
        """The answer to `pdu` as the fault has it; None for no answer."""
        function = pdu[0]
        with self.lock:
            if self.fault == "short" and function in (3, 4):
                address, count = struct.unpack(">HH", pdu[1:5])
                return self.answer(bytes([function]) + struct.pack(">HH", address, count - 1))
            if self.fault == "wrong-function" and function == 3:
                return self.answer(bytes([4]) + pdu[1:5])
            if self.fault == "write-as-read" and function in WRITES:
                address = struct.unpack(">H", pdu[1:3])[0]
                return bytes([3, 2]) + struct.pack(">H", self.holding[address])
            if self.fault == "wrong-echo" and function in WRITES:
                wrong = bytearray(pdu[:7] if function == 22 else pdu[:5])
                wrong[-1] ^= 0x01
                return bytes(wrong)
            if self.fault == "mute-reads" and function in READS:
                return None
            if self.fault == "busy-once" and function in READS and not self.once_done:
                self.once_done = True
                return bytes([function | 0x80, 6])
            if self.fault == "lacking-as-value" and function in READS:
                refused = self.answer(pdu)
                return bytes([function | 0x80, 3]) if refused[0] & 0x80 else refused
            return self.answer(pdu)


def frame(tid, unit, pdu, length=None):
    return struct.pack(">HHHB", tid, 0, len(pdu) + 1 if length is None else length, unit) + pdu


def receive(connection, size):
    data = b""
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            raise ConnectionError
        data += chunk
    return data


def serve(machine, connection, number):
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    held = []  # requests kept for swap-ids and reverse: (tid, unit, pdu)
    mute = False
    try:
        while True:
            connection.settimeout(0.1 if held else None)
            try:
                tid, _, length, unit = struct.unpack(">HHHB", receive(connection, 7))
            except socket.timeout:
                for tid, unit, pdu in held:  # a request that came alone is answered alone
                    connection.sendall(frame(tid, unit, machine.faulty(pdu)))
                held = []
                continue
            connection.settimeout(None)
            pdu = receive(connection, length - 1)
            quantity = struct.unpack(">HH", pdu[1:5]) if len(pdu) >= 5 else (0, 0)
            machine.note(f"request {number} {tid} {unit} {pdu[0]} {quantity[0]} {quantity[1]}")
            if mute:
                continue
            fault = machine.fault
            if fault in ("swap-ids", "reverse"):
                held.append((tid, unit, pdu))
                if len(held) == 2:
                    (tid_a, unit_a, pdu_a), (tid_b, unit_b, pdu_b) = held
                    answer_a, answer_b = machine.faulty(pdu_a), machine.faulty(pdu_b)
                    if fault == "swap-ids":
                        connection.sendall(frame(tid_b, unit_a, answer_a) + frame(tid_a, unit_b, answer_b))
                    else:
                        connection.sendall(frame(tid_b, unit_b, answer_b) + frame(tid_a, unit_a, answer_a))
                    held = []
                continue
            answer = machine.faulty(pdu)
            if answer is None:
                continue
            if fault == "cut" and machine.once():
                connection.sendall(frame(tid, unit, answer)[:8])
                mute = True
            elif fault == "length-65535" and machine.once():
                connection.sendall(frame(tid, unit, answer, length=65535))
                mute = True
            else:
                connection.sendall(frame(tid, unit + 1 if fault == "wrong-unit" else unit, answer))
                if fault == "close-after-answer":
                    break
    except (ConnectionError, OSError):
        pass
    finally:
        connection.close()


def write_port(path, port):
    temporary = f"{path}.tmp-{os.getpid()}"
    with open(temporary, "w", encoding="ascii") as out:
        out.write(f"{port}\n")
    os.rename(temporary, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--fault", default="none")
    parser.add_argument("--holding", action="append", default=[], metavar="ADDRESS=VALUE",
                        help="a holding register's value other than 1000 + its address")
    args = parser.parse_args()
    machine = Machine(args.fault, args.log)
    for setting in args.holding:
        address, value = setting.split("=")
        machine.holding[int(address)] = int(value)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    write_port(args.port_file, listener.getsockname()[1])
    while True:
        connection, _ = listener.accept()
        machine.connections += 1
        machine.note(f"connect {machine.connections}")
        if args.fault == "accept-close":
            connection.close()
            continue
        threading.Thread(target=serve, args=(machine, connection, machine.connections),
                         daemon=True).start()


if __name__ == "__main__":
    main()
