#!/usr/bin/python3
"""A mail server for the tests: listens on 127.0.0.1 at a free port, prints
the port, and saves every message it accepts as message<N>.json in the given
folder (envelope, raw content, the subject and body decoded, and the Date:
and Message-ID: headers as a mail reader parses them, with the faults it
finds). With --smtputf8 it announces SMTPUTF8 and takes addresses beyond
ASCII. Ends when its standard input closes: the test that started it has
ended, however long it ran."""

import asyncio
import email
import email.policy
import json
import os
import sys

from aiosmtpd.smtp import SMTP

class SaveMessages:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, f"message{self.count}.json")
        with open(path + ".part", "w", encoding="utf-8") as out:
            # The subject and body as a mail reader decodes them.
            message = email.message_from_bytes(
                envelope.original_content.replace(b"\r\n", b"\n"), policy=email.policy.default)
            date = message["date"]
            message_id = message["message-id"]
            json.dump({"helo": session.host_name,
                       "mail_from": envelope.mail_from,
                       "mail_options": envelope.mail_options,
                       "rcpt_tos": envelope.rcpt_tos,
                       "content": envelope.original_content.decode("utf-8"),
                       "subject": str(message["subject"]),
                       "body": message.get_content(),
                       "date": date.datetime.isoformat() if date and date.datetime else None,
                       "date_faults": [str(d) for d in date.defects] if date else None,
                       "message_id": str(message_id) if message_id else None,
                       "message_id_faults":
                           [str(d) for d in message_id.defects] if message_id else None}, out)
        os.replace(path + ".part", path)
        return "250 Message accepted for delivery"


async def main(folder, smtputf8):
    handler = SaveMessages(folder)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, hostname="localhost", enable_SMTPUTF8=smtputf8), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.buffer.read)
    server.close()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], "--smtputf8" in sys.argv[2:]))
