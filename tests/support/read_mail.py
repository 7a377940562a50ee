"""Reads a stored mail with Python's email parser and prints what the tests compare.

Usage: read_mail.py FILE.eml   prints JSON: subject, from, to, cc, date,
message_id, body, attachments [{name, hex}], header_names.
"""
import email, email.policy, json, sys

with open(sys.argv[1], "rb") as f:
    msg = email.message_from_binary_file(f, policy=email.policy.default)
out = {"subject": str(msg["subject"]), "from": str(msg["from"]), "to": str(msg["to"]),
       "cc": str(msg["cc"] or ""), "date": str(msg["date"] or ""), "message_id": str(msg["message-id"] or ""),
       "header_names": [k.lower() for k in msg.keys()], "body": "", "attachments": []}
for part in msg.walk():
    if part.is_multipart():
        continue
    if part.get_content_disposition() == "attachment":
        out["attachments"].append({"name": part.get_filename(), "hex": part.get_payload(decode=True).hex()})
    elif part.get_content_type() == "text/plain":
        out["body"] = part.get_content()
print(json.dumps(out))
