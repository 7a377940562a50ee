<?php
const VEL_MAX_BODY = 8192;
const VEL_SUBJECT = 'VELORIN-WEB-Terminerfassung';
const VEL_HEADERS = "From: Velorin Pro Web <noreply>\r\nContent-Type: text/plain; charset=utf-8\r\n";
const VEL_SEPARATOR = '----------------------------------------------';
const VEL_PIN_WRONG = 'Der PIN - Code ist nicht richtig. Der Termin wurde nicht gesendet.';
const VEL_PIN_LOCKED = 'Zu viele falsche PIN - Code - Eingaben. Bitte später erneut versuchen.';
const VEL_STORE_FAILED = 'Beim Versand des Termins an die Datenbank ist ein Fehler aufgetreten.';
const VEL_MAX_WRONG_PINS = 5;
const VEL_LOCK_SECONDS = 3600;
const VEL_PIN_CHECKED = '@CHECKED_PIN@';
const VEL_ACCESS_RULES = @ACCESS_RULES@;
const VEL_OLD_ACCESS_RULES = @OLD_ACCESS_RULES@;

function vel_invalid($label)
{
    return sprintf("Ungültige Eingabe im Feld '%s'. Der Termin wurde nicht gesendet.", $label);
}

function vel_label($name)
{
    global $velLabels;
    $base = (is_string($name) && strncmp($name, 'LVel', 4) === 0) ? substr($name, 1) : (string)$name;
    return $velLabels[$base] ?? $base;
}

// Checks one posted value; returns the value to store, or null.
function vel_check_field($name, $value, $letter)
{
    global $velActions;
    $base = strncmp($name, 'LVel', 4) === 0 ? substr($name, 1) : $name;
    switch ($base) {
        case 'VelWebTerminErfassung':
            return $value === 'Online' ? $value : null;
        case 'VelWebTerminAktion':
            return $velActions[$letter] === $value ? $value : null;
        case 'VelWebTerminOnlineCode':
            return vel_text_ok($value, 10) ? $value : null;
        case 'VelWebTerminMitarbeiter':
            return vel_text_ok($value, 10) ? $value : null;
        case 'VelWebTerminDatum':
            return vel_date_ok($value) ? $value : null;
        case 'VelWebTerminTerminart':
            return vel_kind_ok($value) ? $value : null;
        case 'VelWebTerminGanztags':
            $recordForm = $letter === 'L' || $name !== $base;
            return ($recordForm ? ($value === '0' || $value === '1') : $value === 'on') ? $value : null;
        case 'VelWebTerminUzVonStd':
            return vel_hour_ok($value, 23) ? $value : null;
        case 'VelWebTerminUzBisStd':
            return vel_hour_ok($value, 24) ? $value : null;
        case 'VelWebTerminUzVonMin':
        case 'VelWebTerminUzBisMin':
            return vel_minute_ok($value, 5, 55) ? $value : null;
        case 'VelWebTerminBeschreibung':
            return (vel_text_ok($value, 60) && strpos($value, '#') === false) ? $value : null;
        case 'VelWebTerminErwBeschreibung':
            // "$§" joins the place and the detail in the plan.
            return (vel_text_ok($value, 60) && strpos($value, '$§') === false) ? $value : null;
        case 'VelWebTerminErwBeschreibung2':
            // A line break would split the stored line; it becomes a blank.
            $value = is_string($value) ? preg_replace('/\r\n|\r|\n/', ' ', $value) : null;
            return vel_text_ok($value, 180) ? $value : null;
        case 'T0':
        case 'T1':
        case 'T2':
            return $value === VEL_SEPARATOR ? $value : null;
    }
    return null;
}

// Counts wrong PINs per employee under a lock; '' when the PIN is right.
function vel_pin_verdict($key, $pin)
{
    $fh = fopen(__DIR__ . '/termin_sperren.php', 'c+');
    if ($fh === false) {
        return VEL_STORE_FAILED;
    }
    if (!flock($fh, LOCK_EX)) {
        fclose($fh);
        return VEL_STORE_FAILED;
    }
    $raw = stream_get_contents($fh);
    $counts = [];
    $newline = strpos((string)$raw, "\n");
    if ($newline !== false) {
        $decoded = json_decode(substr($raw, $newline + 1), true);
        if (is_array($decoded)) {
            $counts = $decoded;
        }
    }
    $now = time();
    foreach ($counts as $name => $times) {
        $counts[$name] = array_values(array_filter(is_array($times) ? $times : [],
            function ($t) use ($now) { return is_int($t) && $t > $now - VEL_LOCK_SECONDS; }));
        if (!$counts[$name]) {
            unset($counts[$name]);
        }
    }
    $tries = $counts[$key] ?? [];
    if (count($tries) >= VEL_MAX_WRONG_PINS) {
        $verdict = VEL_PIN_LOCKED;
    } else {
        $pins = is_file(__DIR__ . '/termin_pins.php') ? include __DIR__ . '/termin_pins.php' : [];
        $stored = is_array($pins) ? (string)($pins[$key] ?? '') : '';
        $verdict = ($pin !== '' && vel_pin_matches($pin, $stored)) ? '' : VEL_PIN_WRONG;
        if ($verdict !== '') {
            $tries[] = $now;
            $counts[$key] = $tries;
        }
    }
    ftruncate($fh, 0);
    rewind($fh);
    fwrite($fh, "<?php exit; ?>\n" . json_encode($counts, JSON_FORCE_OBJECT));
    fflush($fh);
    flock($fh, LOCK_UN);
    fclose($fh);
    return $verdict;
}

function vel_pin_matches($pin, $stored)
{
    $p = explode('$', $stored);
    if (count($p) !== 4 || $p[0] !== 'pbkdf2-sha256' || preg_match('/^\d{1,7}\z/', $p[1]) !== 1
        || preg_match('/^[0-9a-f]{32}\z/', $p[2]) !== 1 || preg_match('/^[0-9a-f]{64}\z/', $p[3]) !== 1) {
        return false;
    }
    $hash = hash_pbkdf2('sha256', $pin, hex2bin($p[2]), (int)$p[1], 32, true);
    return hash_equals(hex2bin($p[3]), $hash);
}

// Puts the rules at the head of the folder's .htaccess unless they are
// there; the rules of a password protection stay. False when they are not
// in force afterwards.
function vel_protect_folder()
{
    $path = __DIR__ . '/.htaccess';
    $old = is_file($path) ? @file_get_contents($path) : '';
    if (!is_string($old)) {
        return false;
    }
    if (strpos($old, VEL_ACCESS_RULES) !== false) {
        return true;
    }
    $text = VEL_ACCESS_RULES . str_replace(VEL_OLD_ACCESS_RULES, '', $old);
    $temporary = $path . '.' . bin2hex(random_bytes(8)) . '.tmp';
    if (@file_put_contents($temporary, $text, LOCK_EX) !== strlen($text) || !@rename($temporary, $path)) {
        @unlink($temporary);
        return false;
    }
    return true;
}

// Stores a checked entry; the name holds only fixed parts, the employee's
// file-name form and random hex, and the file appears only when complete.
function vel_store($webName, $text)
{
    $name = 'otermin_' . date('Ymd_His') . '_' . $webName . '_' . bin2hex(random_bytes(16)) . '.vld';
    if (preg_match('/^otermin_\d{8}_\d{6}_[^\/\\\\\x00-\x1F\x7F]{1,60}_[0-9a-f]{32}\.vld\z/u', $name) !== 1) {
        return false;
    }
    $temporary = __DIR__ . '/otermin_' . bin2hex(random_bytes(16)) . '.tmp';
    $fh = @fopen($temporary, 'x');
    if ($fh === false) {
        return false;
    }
    $ok = fwrite($fh, "\xEF\xBB\xBF" . $text) === strlen($text) + 3;
    $ok = fclose($fh) && $ok;
    if (!$ok || !@rename($temporary, __DIR__ . '/' . $name)) {
        @unlink($temporary);
        return false;
    }
    return true;
}

function vel_receive()
{
    global $velEmployees, $velOrders, $velActions;
    if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
        return ['', ''];
    }
    $type = strtolower(trim(explode(';', (string)($_SERVER['CONTENT_TYPE'] ?? ''))[0]));
    if ($type !== 'application/x-www-form-urlencoded' || (int)($_SERVER['CONTENT_LENGTH'] ?? 0) > VEL_MAX_BODY) {
        return [vel_invalid('Anfrage'), ''];
    }
    $body = file_get_contents('php://input', false, null, 0, VEL_MAX_BODY + 1);
    if (!is_string($body) || strlen($body) > VEL_MAX_BODY) {
        return [vel_invalid('Anfrage'), ''];
    }
    $posted = [];
    foreach (explode('&', $body) as $pair) {
        $eq = strpos($pair, '=');
        if ($eq === false) {
            return [vel_invalid('Anfrage'), ''];
        }
        $name = urldecode(substr($pair, 0, $eq));
        if (array_key_exists($name, $posted)) {
            return [vel_invalid(vel_label($name)), ''];
        }
        $posted[$name] = urldecode(substr($pair, $eq + 1));
    }
    $letter = array_search($posted['VelWebTerminAktion'] ?? null, $velActions, true);
    if ($letter === false) {
        return [vel_invalid(vel_label('VelWebTerminAktion')), ''];
    }
    $order = $velOrders[$letter];
    foreach ($posted as $name => $value) {
        if (!in_array((string)$name, $order, true)) {
            return [vel_invalid(vel_label((string)$name)), ''];
        }
    }
    $fields = [];
    foreach ($order as $name) {
        if (!array_key_exists($name, $posted)) {
            if ($name === 'VelWebTerminGanztags' && $letter !== 'L') {
                continue;
            }
            return [vel_invalid(vel_label($name)), ''];
        }
        $value = vel_check_field($name, $posted[$name], $letter);
        if ($value === null) {
            return [vel_invalid(vel_label($name)), ''];
        }
        $fields[$name] = $value;
    }
    foreach (['', 'L'] as $prefix) {
        if (isset($fields[$prefix . 'VelWebTerminUzVonStd'])
            && !vel_span_ok($fields[$prefix . 'VelWebTerminUzVonStd'], $fields[$prefix . 'VelWebTerminUzVonMin'],
                $fields[$prefix . 'VelWebTerminUzBisStd'], $fields[$prefix . 'VelWebTerminUzBisMin'])) {
            return [vel_invalid(vel_label('VelWebTerminUzBisStd')), ''];
        }
    }
    $key = $fields['VelWebTerminMitarbeiter'];
    if ($letter === 'A' && $fields['LVelWebTerminMitarbeiter'] !== $key) {
        return [vel_invalid(vel_label('LVelWebTerminMitarbeiter')), ''];
    }
    if (!isset($velEmployees[$key])) {
        return [VEL_PIN_WRONG, ''];
    }
    $verdict = vel_pin_verdict($key, $fields['VelWebTerminOnlineCode']);
    if ($verdict !== '') {
        return [$verdict, ''];
    }
    // The PIN was checked here; neither the stored entry nor the mail keeps it.
    $text = '';
    foreach ($fields as $name => $value) {
        $text .= $name . '=' . ($name === 'VelWebTerminOnlineCode' ? VEL_PIN_CHECKED : $value) . "\n";
    }
    if (!vel_protect_folder() || !vel_store($velEmployees[$key][0], $text)) {
        return [VEL_STORE_FAILED, ''];
    }
    $first = 'Der Termin wurde an die Datenbank gesendet.';
    $recipient = $velEmployees[$key][1];
    if ($recipient === VEL_NO_ADDRESS) {
        return [$first, 'Eine Versand des Termins per E-Mail an den Mitarbeiter war nicht möglich (Keine Mitarbeiter - E-Mail-Adresse vorhanden)'];
    }
    $sent = @mail($recipient, VEL_SUBJECT, $text, VEL_HEADERS);
    return [$first, ($sent
        ? 'Eine Kopie des Termins wurde per E-Mail an den Mitarbeiter gesendet. ('
        : 'Beim Versand des Termins per E-Mail an den Mitarbeiter ist ein Fehler aufgetreten. (') . $recipient . ')'];
}

[$velResult1, $velResult2] = vel_receive();
